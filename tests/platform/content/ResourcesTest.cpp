#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContentTestFiles.h"
#include "platform/content/Resources.h"

namespace rl::test {
namespace {

TEST(ContentResources, PathsThatCouldLeaveTheContentRootAreRefusedWithTheReason) {
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {"", "empty resource path"},
        {"/etc/passwd", "bad resource path \"/etc/passwd\": must be relative to the content root"},
        {"../secret", "bad resource path \"../secret\": \"..\" parts are not allowed"},
        {"levels/../../secret", "bad resource path \"levels/../../secret\": \"..\" parts are not allowed"},
        {"levels/..", "bad resource path \"levels/..\": \"..\" parts are not allowed"},
        {"./levels/a", "bad resource path \"./levels/a\": \".\" parts are not allowed"},
        {"levels\\a", "bad resource path \"levels\\\\a\": parts are separated by '/', not '\\'"},
        {"levels//a", "bad resource path \"levels//a\": empty part"},
        {"levels/a/", "bad resource path \"levels/a/\": empty part"},
        {std::string("levels/a\0b", 10), "bad resource path \"levels/a\\u0000b\": control characters are not allowed"},
        {"levels/a\nb", "bad resource path \"levels/a\\nb\": control characters are not allowed"},
    };
    ContentTestFiles files;
    files.write("../secret.json", R"({"name": "Secret"})");
    Resources resources(files.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::checkPath(c.path), c.problem);
        Resources::Loaded loaded = resources.load(c.path);
        EXPECT_EQ(loaded.json, nullptr);
        EXPECT_EQ(loaded.error, c.problem);
    }
    for (const char* fine : {"levels/act0/level3", "prefabs/soldier_rifle", "config", "a/b.c/d-e f"}) {
        SCOPED_TRACE(fine);
        EXPECT_EQ(Resources::checkPath(fine), "");
    }
}

TEST(ContentResources, AResourcePathNamesAJsonFileUnderTheRoot) {
    ContentTestFiles files;
    files.write("levels/act0/level3.json", R"({"name": "Level3", "children": []})");
    Resources resources(files.root());
    EXPECT_EQ(resources.filePath("levels/act0/level3"), files.root() + "/levels/act0/level3.json");
    Resources::Loaded loaded = resources.load("levels/act0/level3");
    ASSERT_NE(loaded.json, nullptr) << loaded.error;
    EXPECT_EQ((*loaded.json)["name"].asString(), "Level3");
}

TEST(ContentResources, MissingFilesFoldersAndSyntaxErrorsAreReportedNotThrown) {
    ContentTestFiles files;
    files.write("levels/broken.json", "{\n  \"name\": 1,,\n}");
    files.write("levels/folder.json/inside.json", "{}");
    files.write("levels/empty.json", "");
    Resources resources(files.root());

    Resources::Loaded missing = resources.load("levels/none");
    EXPECT_EQ(missing.error, "no content file \"levels/none.json\"");
    EXPECT_FALSE(missing.syntaxError);
    EXPECT_EQ(resources.load("levels/none.json").error,
              "no content file \"levels/none.json.json\" (resource paths leave out \".json\")");
    EXPECT_EQ(resources.load("levels/folder").error, "no content file \"levels/folder.json\"");

    Resources::Loaded broken = resources.load("levels/broken");
    EXPECT_EQ(broken.json, nullptr);
    EXPECT_TRUE(broken.syntaxError);
    EXPECT_TRUE(broken.error.starts_with("line 2, column 13: ")) << broken.error;
    EXPECT_TRUE(resources.load("levels/empty").error.starts_with("line 1, column 1: "));
}

TEST(ContentResources, AFileIsParsedOnceUntilTheCacheIsCleared) {
    ContentTestFiles files;
    files.write("prefabs/a.json", R"({"name": "First"})");
    Resources resources(files.root());
    Resources::Loaded first = resources.load("prefabs/a");
    files.write("prefabs/a.json", R"({"name": "Second"})");
    Resources::Loaded again = resources.load("prefabs/a");
    ASSERT_TRUE(first.json && again.json);
    EXPECT_EQ(first.json, again.json);  // the same parsed value, not a re-read

    const uint64_t generation = resources.generation();
    resources.clearCache();
    EXPECT_NE(resources.generation(), generation);
    EXPECT_EQ((*resources.load("prefabs/a").json)["name"].asString(), "Second");
    EXPECT_EQ((*first.json)["name"].asString(), "First");  // holders keep what they had

    // A failed load is not cached: fixing the file makes it load.
    files.write("prefabs/b.json", "{");
    EXPECT_EQ(resources.load("prefabs/b").json, nullptr);
    files.write("prefabs/b.json", "{}");
    EXPECT_NE(resources.load("prefabs/b").json, nullptr);
}

TEST(ContentResources, ChangingTheRootForgetsFilesOfTheOldOne) {
    ContentTestFiles one, two;
    one.write("scenes/main.json", R"({"name": "One"})");
    two.write("scenes/main.json", R"({"name": "Two"})");
    Resources resources(one.root());
    EXPECT_EQ((*resources.load("scenes/main").json)["name"].asString(), "One");
    resources.setContentRoot(two.root());
    EXPECT_EQ(resources.contentRoot(), two.root());
    EXPECT_EQ((*resources.load("scenes/main").json)["name"].asString(), "Two");
}

TEST(ContentResources, TheDefaultRootIsTheProjectsContentFolder) {
    // The test binary sits in a build folder of the source tree, so the default finds the tree's content.
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(Resources::defaultContentRoot(),
                                            std::filesystem::path(ROTORLINE_SOURCE_DIR) / "content", ec))
        << Resources::defaultContentRoot() << " " << ec.message();
}

}  // namespace
}  // namespace rl::test
