#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContentTestFiles.h"
#include "platform/content/ContentFileWriter.h"
#include "platform/content/Resources.h"

namespace rl::test {
namespace {

const char* kGood =
    R"({"name": "Lane", "children": [{"name": "Flow", "components": [{"type": "Spline", "controlPoints": [[0, 1, 2]]}]}]})";

class ContentFileWriting : public ::testing::Test {
protected:
    void SetUp() override { files.write("levels/lane.json", kGood); }
    std::string onDisk(const std::string& path) {
        std::string text, error;
        EXPECT_TRUE(writer.read(path, text, error)) << error;
        return text;
    }
    size_t filesIn(const std::string& dir) {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(files.root() + "/" + dir))
            ++n;
        return n;
    }

    ContentTestFiles files;
    Resources resources{files.root()};
    ContentFileWriter writer{resources};
};

TEST_F(ContentFileWriting, ATextThatValidatesReplacesTheFileAndTheCacheReadsIt) {
    ASSERT_NE(resources.load("levels/lane").json, nullptr);  // cached before the write
    const std::string edited =
        R"({"name": "Lane", "children": [{"name": "Flow", "components": [{"type": "Spline", "controlPoints": [[5, 1, 2]]}]}]})";
    std::string error;
    ASSERT_TRUE(writer.replace("levels/lane", edited, error)) << error;
    EXPECT_EQ(onDisk("levels/lane"), edited);
    EXPECT_EQ(filesIn("levels"), 1u);  // no temporary file left beside it
    const auto loaded = resources.load("levels/lane").json;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ((*loaded)["children"][0]["components"][0]["controlPoints"][0][0].asInt(), 5);
}

TEST_F(ContentFileWriting, ARefusedTextLeavesTheFileUntouchedAndSaysWhy) {
    struct Refusal {
        const char* what;
        std::string path;
        std::string text;
        const char* says;
    };
    const Refusal cases[] = {
        {"not JSON", "levels/lane", R"({"name": "Lane", )", "levels/lane: not valid JSON: line 1"},
        {"a field of the wrong kind", "levels/lane",
         R"({"name": "Lane", "components": [{"type": "Spline", "controlPoints": "here"}]})", "Spline.controlPoints"},
        {"an unknown component", "levels/lane", R"({"name": "Lane", "components": [{"type": "NoSuchThing"}]})",
         "NoSuchThing"},
        {"a path out of the content", "../outside", kGood, "\"..\" parts are not allowed"},
        {"an absolute path", "/tmp/x", kGood, "must be relative to the content root"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(writer.replace(c.path, c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(onDisk("levels/lane"), kGood);
        EXPECT_EQ(filesIn("levels"), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(files.root() + "/../outside.json"));
}

TEST_F(ContentFileWriting, ALinkOutOfTheContentFolderIsNotWrittenThrough) {
    files.write("../elsewhere/level.json", kGood);
    std::filesystem::create_directory_symlink(files.root() + "/../elsewhere", files.root() + "/linked");
    std::string error;
    EXPECT_FALSE(writer.replace("linked/level", kGood, error));
    EXPECT_NE(error.find("not inside the content folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace rl::test
