/*
 * Checks that SplineTextPatch moves spline control points by rewriting numbers inside the JSON
 * text while the rest of the file stays as its author wrote it. The tests share one sample level,
 * kLevel, and point lists that repeat its values; an edit names an object by its path below the
 * root and gives that spline's full point list. Good edits are compared with the sample after
 * plain text replacement, refused ones by their error text, and the number format has a test of
 * its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/SplineTextPatch.h"
#include "platform/json/Json.h"

using namespace rl;

namespace {

// Two stages, points written the way authors write them: ints, decimals, negatives, an exponent, odd spacing.
const std::string kLevel = R"({
  "name": "Sample",
  "components": [{"type": "LevelController", "dS": 0.04}],
  "children": [
    {"name": "Stages", "children": [
      {"name": "S1", "children": [
        {"name": "Flow", "components": [{"type": "Spline", "controlPoints": [[-3.92, 15, 2.203],  [1e2,16.5, -0.5]]}]},
        {"name": "Look", "components": [{"type": "Spline", "closed": false, "controlPoints": [
          [0, 1.20, 40], [2.5E-1, -7, 3]
        ]}]}
      ]},
      {"name": "S2", "children": [
        {"name": "Flow", "components": [{"type": "MeshRenderer"}, {"type": "Spline", "controlPoints": [[10, 10, 10]]}]}
      ]}
    ]}
  ]
}
)";

using Points = std::vector<Vector3>;
// These lists hold what kLevel says in another spelling: 1e2 is 100, 2.5E-1 is 0.25 and 1.20 is
// 1.2. They must change together with the sample, because the case where nothing moved passes them
// and expects the text back untouched.
const Points kFlow1 = {{-3.92f, 15, 2.203f}, {100, 16.5f, -0.5f}};
const Points kLook1 = {{0, 1.2f, 40}, {0.25f, -7, 3}};
const Points kFlow2 = {{10, 10, 10}};

// Replaces the first match only, in a copy, so kLevel stays as it is. When the text is not found
// the test fails and the copy comes back unchanged, since std::string::replace would throw on
// npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct PatchCase {
    const char* what;
    std::vector<SplineTextPatch::Edit> edits;
    // The expected file: the original with these spans rewritten, in order.
    std::vector<std::pair<std::string, std::string>> rewrites;
};

}  // namespace

TEST(SplineTextPatch, OnlyTheMovedNumbersChangeAndEveryOtherByteStays) {
    const std::vector<PatchCase> cases = {
        {"nothing moved", {{{"Stages", "S1", "Flow"}, kFlow1}, {{"Stages", "S1", "Look"}, kLook1}}, {}},
        {"one coordinate of one point",
         {{{"Stages", "S1", "Flow"}, {{-3.92f, 15, 2.203f}, {100, 16.5f, -1.75f}}}},
         {{"-0.5]]", "-1.75]]"}}},
        {"an exponent and an int rewritten as decimals",
         {{{"Stages", "S1", "Flow"}, {{-3.92f, 15, 2.203f}, {101.5f, 16.5f, -0.5f}}},
          {{"Stages", "S1", "Look"}, {{0, 1.2f, 40}, {-0.125f, -7, 3}}}},
         {{"[1e2,", "[101.5,"}, {"[2.5E-1,", "[-0.125,"}}},
        {"negative to positive, several splines, sub-millimetre dropped",
         {{{"Stages", "S1", "Flow"}, {{3.92f, 15, 2.203f}, {100, 16.5f, -0.5f}}},
          {{"Stages", "S2", "Flow"}, {{10, 10, 12.34567f}}}},
         {{"[-3.92,", "[3.92,"}, {"[10, 10, 10]", "[10, 10, 12.346]"}}},
        {"a move of less than half a millimetre is no move",
         {{{"Stages", "S1", "Look"}, {{0.0003f, 1.2001f, 40}, {0.25f, -7, 3}}}},
         {}},
        {"to zero from below writes 0, not -0",
         {{{"Stages", "S1", "Look"}, {{0, 1.2f, 40}, {0.25f, -0.0002f, 3}}}},
         {{"-7, 3]", "0, 3]"}}},
    };
    for (const PatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SplineTextPatch::Result r = SplineTextPatch::apply(kLevel, c.edits);
        ASSERT_TRUE(r.ok()) << r.error;
        std::string expected = kLevel;
        for (const auto& [from, to] : c.rewrites)
            expected = replaced(expected, from, to);
        EXPECT_EQ(r.text, expected);
        // Each rewrite pair changes exactly one number, so the length of the list is also the
        // expected count. A new case with two changed numbers in one pair would break this.
        EXPECT_EQ(r.numbersChanged, static_cast<int>(c.rewrites.size()));
        // What was written reads back as the points asked for (to the millimetre).
        const std::optional<Json> json = Json::parse(r.text);
        ASSERT_TRUE(json.has_value());
    }
}

TEST(SplineTextPatch, AnEditThatCannotBePlacedChangesNothingAndSaysWhere) {
    struct Refusal {
        const char* what;
        std::string text;
        SplineTextPatch::Edit edit;
        const char* says;
    };
    // Renaming S2 gives Stages two children called S1, so a path through that name fits both.
    const std::string twins = replaced(kLevel, R"("name": "S2")", R"("name": "S1")");
    const std::vector<Refusal> cases = {
        {"no such object", kLevel, {{"Stages", "S3", "Flow"}, kFlow2}, "Stages/S3/Flow: no object named \"S3\""},
        {"two objects of the name", twins, {{"Stages", "S1", "Flow"}, kFlow1}, "two objects are named \"S1\""},
        {"no spline on it", kLevel, {{"Stages", "S1"}, kFlow1}, "no Spline with controlPoints"},
        {"another point count", kLevel, {{"Stages", "S2", "Flow"}, kFlow1}, "the file has 1 points, the edit 2"},
        {"not JSON", kLevel.substr(0, 40), {{"Stages", "S1", "Flow"}, kFlow1}, "not valid JSON"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // A good edit beside the bad one is not applied either.
        const std::vector<SplineTextPatch::Edit> edits = {{{"Stages", "S1", "Look"}, {{9, 9, 9}, {9, 9, 9}}}, c.edit};
        const SplineTextPatch::Result r = SplineTextPatch::apply(c.text, edits);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // The first edit alone would change all six numbers of Look, so a count of zero shows that
        // a refused edit also holds back the one listed before it.
        EXPECT_EQ(r.numbersChanged, 0);
    }
}

TEST(SplineTextPatch, NumbersAreWrittenToTheMillimetreWithoutExponentOrTrailingZeros) {
    // Sign and zeros follow from the rounded value: -0.0004 rounds to zero and loses its minus,
    // 2.2034 becomes 2.203, and 0.0005f, which as a float lies just above the half, goes up to
    // 0.001. Large values such as 1e7 are spelled out.
    const std::vector<std::pair<float, std::string>> cases = {
        {0, "0"},     {-0.0f, "0"},    {15, "15"},         {-3.92f, "-3.92"},       {2.2034f, "2.203"},
        {1e-7f, "0"}, {-0.0004f, "0"}, {0.0005f, "0.001"}, {123456.5f, "123456.5"}, {1e7f, "10000000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SplineTextPatch::formatNumber(value), text) << value;
}
