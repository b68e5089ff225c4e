/*
 * Runs small JSON templates through TemplateLoader and compares what comes out: the exact problems
 * for a broken template, or the finished object tree for a good one. Texts are written to files, a
 * Resources over their directory feeds the loader, and the loader builds into a Scene. The broken
 * templates form a table run by one test, with fresh files, cache and scene for each case; the
 * other tests use a fixture with a soldier prefab. Probe counters and Object::liveCount() outlive
 * a scene, so the former are reset and the latter is compared with a value taken before the load.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ContentTestComponents.h"
#include "ContentTestFiles.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Object.h"
#include "platform/scene/Scene.h"

namespace rl::test {
namespace {

using Files = std::map<std::string, std::string>;

// One set of files with a mistake in it and the full list of problems it must give. The whole list
// is compared for equality, so the order of the messages and a message too many matter as much as
// the wording.
struct BrokenCase {
    const char* what;
    Files files;  // resource path -> text; paths may leave the root to prove they are never read
    // Written without ".json", like the keys of the files; the test adds that ending when it
    // writes them. The path need not be among the keys, which is how the missing file case works.
    std::string load;
    std::vector<std::string> expected;
};

// A small level: a root with Stages/Stage1 and Stages/Stage2, the last holding the component under test.
std::string levelWith(const std::string& stage2Component) {
    // The argument lands as it is inside the components array, so a caller may pass several
    // objects parted by commas. The case with several mistakes does so, and its second component
    // is then reported as components[1]. Stage1 carries a ContentOther and no ContentProbe, which
    // the cases about a wrong or lacking component type rely on.
    return R"({"name": "Level3", "children": [{"name": "Stages", "children": [
               {"name": "Stage1", "components": [{"type": "ContentOther"}]},
               {"name": "Stage2", "components": [)" +
           stage2Component + "]}]}]}";
}

// Messages read as file, object path, field and problem. Object paths leave out the root's name
// unless the root itself is at fault: an object two levels down is Stages/Stage2, while the root
// is Level3. Fields of a component are named by its type, as in ContentProbe.count, but a
// component that cannot be placed is named by its position, as in components[0].
std::vector<BrokenCase> brokenCases() {
    const std::string level = "levels/act0/level3";
    // Common start of the messages about the component that levelWith puts on Stage2. Cases that
    // write their own level text spell the prefix out, since their object paths differ.
    const std::string at = "levels/act0/level3: Stages/Stage2: ";
    // A prefab with one ContentProbe on the root and a bare Gun below. Several override cases run
    // into these limits: index 1 is past its single probe, there is no ContentOther to override,
    // and neither Gun/Scope nor Knife exists.
    const std::string soldier = R"({"name": "Soldier", "components": [{"type": "ContentProbe"}],
                                    "children": [{"name": "Gun"}]})";
    // The expected lists also fix the order. Unresolved references come after field and type
    // problems, so an "@Nope" on components[0] is listed after the unknown type of components[1].
    // An instancing chain runs from the nearest file outwards: the soldier at Left in the squad,
    // then the squad at Squad/Soldier1 in the level. A cycle is written in the direction of
    // loading, prefabs/a -> prefabs/b -> prefabs/a, and is reported in the file whose entry closes
    // it. A "*" override reports a bad value once, for the first child it reaches, though two
    // children match.
    return {
        {"unknown component type",
         {{level, levelWith(R"({"type": "NoSuchThing"})")}},
         level,
         {at + "components[0]: unknown component type \"NoSuchThing\""}},
        {"unknown field",
         {{level, levelWith(R"({"type": "ContentProbe", "cuont": 3})")}},
         level,
         {at + "ContentProbe.cuont: unknown field"}},
        {"unknown key on an object",
         {{level, R"({"name": "Level3", "childs": []})"}},
         level,
         {"levels/act0/level3: Level3: childs: unknown field"}},
        {"int given a text",
         {{level, levelWith(R"({"type": "ContentProbe", "count": "three"})")}},
         level,
         {at + "ContentProbe.count: expected an integer, got a text"}},
        {"int given a fraction",
         {{level, levelWith(R"({"type": "ContentProbe", "count": 1.5})")}},
         level,
         {at + "ContentProbe.count: expected an integer, got 1.5"}},
        {"int beyond its range",
         {{level, levelWith(R"({"type": "ContentProbe", "count": 3000000000})")}},
         level,
         {at + "ContentProbe.count: expected an integer from -2147483648 to 2147483647, got 3000000000"}},
        {"float given a boolean",
         {{level, levelWith(R"({"type": "ContentProbe", "speed": true})")}},
         level,
         {at + "ContentProbe.speed: expected a number, got a boolean"}},
        {"float beyond float range",
         {{level, levelWith(R"({"type": "ContentProbe", "speed": -1e300})")}},
         level,
         {at + "ContentProbe.speed: expected a number within float range, got -1e+300"}},
        {"Vector3 of two numbers",
         {{level, levelWith(R"({"type": "ContentProbe", "offset": [1, 2]})")}},
         level,
         {at + "ContentProbe.offset: expected three numbers [x, y, z], got [1,2]"}},
        {"Vector3 beyond float range",
         {{level, levelWith(R"({"type": "ContentProbe", "offset": [1e300, 0, 0]})")}},
         level,
         {at + "ContentProbe.offset: expected three numbers [x, y, z], got [1e+300,0,0]"}},
        {"Color given a text",
         {{level, levelWith(R"({"type": "ContentProbe", "tint": "red"})")}},
         level,
         {at + "ContentProbe.tint: expected four numbers [r, g, b, a], got a text"}},
        {"enum given an unknown name",
         {{level, levelWith(R"({"type": "ContentProbe", "mode": "Sleep"})")}},
         level,
         {at + "ContentProbe.mode: expected one of Idle, Patrol, Attack, got \"Sleep\""}},
        {"reference without @",
         {{level, levelWith(R"({"type": "ContentProbe", "target": "Stages/Stage1"})")}},
         level,
         {at + "ContentProbe.target: expected a reference \"@path\" or null, got \"Stages/Stage1\""}},
        {"reference to a missing object",
         {{level, levelWith(R"({"type": "ContentProbe", "target": "@Stages/Stage2/Flow"})")}},
         level,
         {at + "ContentProbe.target: no object at \"@Stages/Stage2/Flow\""}},
        {"reference of the wrong component type",
         {{level, levelWith(R"({"type": "ContentProbe", "peer": "@Stages/Stage1:ContentOther"})")}},
         level,
         {at + "ContentProbe.peer: \"@Stages/Stage1:ContentOther\" is a ContentOther, not a ContentProbe"}},
        {"reference to a component the object lacks",
         {{level, levelWith(R"({"type": "ContentProbe", "peer": "@Stages/Stage1:ContentProbe"})")}},
         level,
         {at + "ContentProbe.peer: no ContentProbe on \"@Stages/Stage1\""}},
        {"component field referring to an object without the component",
         {{level, levelWith(R"({"type": "ContentProbe", "peer": "@Stages"})")}},
         level,
         {at + "ContentProbe.peer: no ContentProbe on \"@Stages\""}},
        {"reference naming an unknown component type",
         {{level, levelWith(R"({"type": "ContentProbe", "peer": "@Stages:Nope"})")}},
         level,
         {at + "ContentProbe.peer: unknown component type \"Nope\" in \"@Stages:Nope\""}},
        {"object reference naming a component",
         {{level, levelWith(R"({"type": "ContentProbe", "target": "@Stages/Stage1:ContentOther"})")}},
         level,
         {at + "ContentProbe.target: \"@Stages/Stage1:ContentOther\" names a component, but the field holds an "
               "object (write \"@Stages/Stage1\")"}},
        {"reference through duplicate sibling names",
         {{level, R"({"name": "Root", "children": [{"name": "A"}, {"name": "A"}],
                      "components": [{"type": "ContentProbe", "target": "@A"}]})"}},
         level,
         {"levels/act0/level3: Root: ContentProbe.target: \"@A\" is ambiguous: 2 objects are named \"A\" under \"@\""}},
        {"reference through duplicate sibling names deeper down",
         {{level, R"({"name": "Root", "children": [{"name": "A", "children": [{"name": "B", "children":
                      [{"name": "C"}, {"name": "C"}]}]}], "components": [{"type": "ContentProbe", "target": "@A/B/C"}]})"}},
         level,
         {"levels/act0/level3: Root: ContentProbe.target: \"@A/B/C\" is ambiguous: 2 objects are named \"C\" under "
          "\"@A/B\""}},
        {"bad element in a list of references",
         {{level, levelWith(R"({"type": "ContentProbe", "targets": ["@Stages", "@Stages/Nope"]})")}},
         level,
         {at + "ContentProbe.targets[1]: no object at \"@Stages/Nope\""}},
        {"bad field inside a record inside a list",
         {{level, levelWith(R"({"type": "ContentProbe", "waypoints": [{"speed": 1}, {"speed": "fast", "sped": 2}]})")}},
         level,
         {at + "ContentProbe.waypoints[1].speed: expected a number, got a text",
          at + "ContentProbe.waypoints[1].sped: unknown field"}},
        {"wrong shapes of the object's own keys",
         {{level, R"({"name": "Root", "tag": 3, "active": "yes", "layer": 40, "transform": {"position": [0, 0],
                      "rotation": [0, 0, 0]}, "components": {}, "children": [1]})"}},
         level,
         {"levels/act0/level3: Root: tag: expected a text, got an integer",
          "levels/act0/level3: Root: layer: expected a layer from 0 to 31, got 40",
          "levels/act0/level3: Root: active: expected true or false, got a text",
          "levels/act0/level3: Root: transform.position: expected three numbers [x, y, z], got [0,0]",
          "levels/act0/level3: Root: transform.rotation: unknown field (a transform has position, euler and scale)",
          "levels/act0/level3: Root: components: expected an array, got an object",
          "levels/act0/level3: Root: children[0]: expected an object, got an integer"}},
        {"name that breaks paths",
         {{level, R"({"name": "Root", "children": [{"name": "a/b"}]})"}},
         level,
         {"levels/act0/level3: a/b: name: \"a/b\": names may not contain '/' or ':'"}},
        {"several mistakes in one file are all reported",
         {{level, levelWith(R"({"type": "ContentProbe", "count": "x", "target": "@Nope"}, {"type": "Missing"})")}},
         level,
         {at + "ContentProbe.count: expected an integer, got a text",
          at + "components[1]: unknown component type \"Missing\"",
          at + "ContentProbe.target: no object at \"@Nope\""}},
        {"missing nested template",
         {{level, R"({"name": "Root", "children": [{"template": "prefabs/nope"}]})"}},
         level,
         {"levels/act0/level3: nope: template: no content file \"prefabs/nope.json\""}},
        {"template path leaving the content root",
         {{level, R"({"name": "Root", "children": [{"name": "X", "template": "../secret"},
                      {"name": "Y", "template": "/etc/passwd"}, {"name": "Z", "template": "prefabs\\soldier"},
                      {"name": "W", "template": "prefabs//soldier"},
                      {"name": "V", "template": "prefabs/./soldier"}]})"},
          {"../secret", soldier},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: X: template: bad resource path \"../secret\": \"..\" parts are not allowed",
          "levels/act0/level3: Y: template: bad resource path \"/etc/passwd\": must be relative to the content root",
          "levels/act0/level3: Z: template: bad resource path \"prefabs\\\\soldier\": parts are separated by '/', "
          "not '\\'",
          "levels/act0/level3: W: template: bad resource path \"prefabs//soldier\": empty part",
          "levels/act0/level3: V: template: bad resource path \"prefabs/./soldier\": \".\" parts are not allowed"}},
        {"loading a path that leaves the content root",
         {{"../secret", soldier}},
         "../secret",
         {"bad resource path \"../secret\": \"..\" parts are not allowed"}},
        {"missing file", {}, "levels/none", {"levels/none: no content file \"levels/none.json\""}},
        {"template cycle through two files",
         {{"prefabs/a", R"({"name": "A", "children": [{"name": "Inner", "template": "prefabs/b"}]})"},
          {"prefabs/b", R"({"name": "B", "children": [{"name": "Back", "template": "prefabs/a"}]})"}},
         "prefabs/a",
         {"prefabs/b: Back: template: template cycle: prefabs/a -> prefabs/b -> prefabs/a (instanced at prefabs/a: "
          "Inner)"}},
        {"template instancing itself",
         {{"prefabs/self", R"({"name": "Me", "children": [{"template": "prefabs/self"}]})"}},
         "prefabs/self",
         {"prefabs/self: self: template: template cycle: prefabs/self -> prefabs/self"}},
        {"JSON syntax error",
         {{level, "{\n  \"name\": \"Root\",\n  \"children\": [}\n}"}},
         level,
         {"levels/act0/level3: line 3, column 16: syntax error while parsing value - unexpected '}'; expected '[', "
          "'{', or a literal"}},
        {"JSON syntax error in a nested template",
         {{level, R"({"name": "Root", "children": [{"name": "Squad", "children": [{"template": "prefabs/broken"}]}]})"},
          {"prefabs/broken", "{\"name\": \"Broken\",}"}},
         level,
         {"prefabs/broken: line 1, column 19: syntax error while parsing object key - unexpected '}'; expected string "
          "literal (instanced at levels/act0/level3: Squad/broken)"}},
        {"top level not an object",
         {{level, "[1, 2]"}},
         level,
         {"levels/act0/level3: expected an object at the top level, got an array"}},
        {"file marked as data",
         {{level, R"({"kind": "data", "name": "Root"})"}},
         level,
         {"levels/act0/level3: Root: kind: this file is marked as data, not a template"}},
        {"mistake inside a nested template names the nested file and the instancing chain",
         {{level, R"({"name": "Root", "children": [{"name": "Squad", "children": [
                      {"name": "Soldier1", "template": "prefabs/squad"}]}]})"},
          {"prefabs/squad", R"({"name": "Squad", "children": [{"name": "Left", "template": "prefabs/soldier"}]})"},
          {"prefabs/soldier", R"({"name": "Soldier", "children": [{"name": "Gun", "components": [
                                   {"type": "ContentProbe", "count": "x", "target": "@Barrel"}]}]})"}},
         level,
         {"prefabs/soldier: Gun: ContentProbe.count: expected an integer, got a text (instanced at prefabs/squad: Left "
          "<- levels/act0/level3: Squad/Soldier1)",
          "prefabs/soldier: Gun: ContentProbe.target: no object at \"@Barrel\" (instanced at prefabs/squad: Left <- "
          "levels/act0/level3: Squad/Soldier1)"}},
        {"override of a component the template does not have",
         {{level, R"({"name": "Root", "children": [{"name": "Rifleman", "template": "prefabs/soldier",
                      "components": [{"type": "ContentOther", "value": 1}]}]})"},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: Rifleman: components[0]: the template has no ContentOther to override (\"add\": true "
          "adds one)"}},
        {"override index past the template's components",
         {{level, R"({"name": "Root", "children": [{"name": "Rifleman", "template": "prefabs/soldier",
                      "components": [{"type": "ContentProbe", "index": 1, "count": 2}]}]})"},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: Rifleman: components[0]: the template has 1 ContentProbe, no index 1"}},
        {"bad override of a template's field and reference",
         {{level, R"({"name": "Root", "children": [{"name": "Rifleman", "template": "prefabs/soldier",
                      "components": [{"type": "ContentProbe", "count": [], "target": "@Gun"}]}]})"},
          {"prefabs/soldier", soldier}},
         level,
         // References in the level resolve from the level's root, which has no Gun.
         {"levels/act0/level3: Rifleman: ContentProbe.count: expected an integer, got an array",
          "levels/act0/level3: Rifleman: ContentProbe.target: no object at \"@Gun\""}},
        {"override below the root with a path the template lacks",
         {{level, R"({"name": "Root", "children": [{"name": "Rifleman", "template": "prefabs/soldier",
                      "overrides": [{"path": "Gun/Scope", "active": false}, {"path": "Knife", "active": false}]}]})"},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: Rifleman: overrides[0].path: no object at \"Gun/Scope\" in \"prefabs/soldier\"",
          "levels/act0/level3: Rifleman: overrides[1].path: no object at \"Knife\" in \"prefabs/soldier\""}},
        {"override path through names siblings share, or with an empty name",
         {{level, R"({"name": "Root", "children": [{"name": "Team", "template": "prefabs/pair",
                      "overrides": [{"path": "Soldier/Gun", "active": false}, {"path": "/Gun"}]}]})"},
          {"prefabs/pair", R"({"name": "Pair", "children": [{"template": "prefabs/soldier"},
                              {"template": "prefabs/soldier"}]})"},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: Team: overrides[0].path: \"Soldier/Gun\" is ambiguous: 2 objects are named "
          "\"Soldier\" under \"the instance's root\"",
          "levels/act0/level3: Team: overrides[1].path: bad path \"/Gun\": empty name in the path"}},
        {"override entries of the wrong shape",
         {{level, R"({"name": "Root", "children": [{"name": "Rifleman", "template": "prefabs/soldier",
                      "overrides": [3, {"active": false}, {"path": 2}, {"path": "Gun", "name": "X"}]},
                      {"name": "Plain", "overrides": []}, {"name": "P2", "template": "prefabs/soldier",
                      "overrides": {}}]})"},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: Rifleman: overrides[0]: expected an object, got an integer",
          "levels/act0/level3: Rifleman: overrides[1]: missing \"path\" (the names below the instance's root, \"*\" "
          "for every child)",
          "levels/act0/level3: Rifleman: overrides[2].path: expected a path of child names, got an integer",
          "levels/act0/level3: Rifleman: overrides[3].name: unknown field (an override has path, tag, active, layer, "
          "transform and components)",
          "levels/act0/level3: Plain: overrides: only a template instance has objects below its root to override",
          "levels/act0/level3: P2: overrides: expected an array, got an object"}},
        {"bad values in an override name the object below the instance",
         {{level, R"({"name": "Root", "children": [{"name": "Rifleman", "template": "prefabs/armed",
                      "overrides": [{"path": "Gun", "layer": 99, "transform": {"euler": [0]},
                                     "components": [{"type": "ContentOther", "value": 1},
                                                    {"type": "ContentProbe", "count": "x", "target": "@Gun"}]}]}]})"},
          {"prefabs/armed", R"({"name": "Armed", "children": [{"name": "Gun", "components": [
                               {"type": "ContentProbe"}]}]})"}},
         level,
         {"levels/act0/level3: Rifleman/Gun: layer: expected a layer from 0 to 31, got 99",
          "levels/act0/level3: Rifleman/Gun: transform.euler: expected three numbers [x, y, z], got [0]",
          "levels/act0/level3: Rifleman/Gun: components[0]: the template has no ContentOther to override (\"add\": "
          "true adds one)",
          "levels/act0/level3: Rifleman/Gun: ContentProbe.count: expected an integer, got a text",
          "levels/act0/level3: Rifleman/Gun: ContentProbe.target: no object at \"@Gun\""}},
        {"a * override reports a mistake once and a component no child has",
         {{level, R"({"name": "Root", "children": [{"name": "Team", "template": "prefabs/pair",
                      "overrides": [{"path": "*", "components": [{"type": "ContentProbe", "count": "x"}]},
                                    {"path": "*", "components": [{"type": "ContentProbe", "index": 2},
                                                                 {"type": "ContentOther", "value": 1}]},
                                    {"path": "*/Gun/*", "active": false}]}]})"},
          {"prefabs/pair", R"({"name": "Pair", "children": [{"name": "A", "template": "prefabs/soldier"},
                              {"name": "B", "template": "prefabs/soldier"}]})"},
          {"prefabs/soldier", soldier}},
         level,
         {"levels/act0/level3: Team/A: ContentProbe.count: expected an integer, got a text",
          "levels/act0/level3: Team: overrides[1].components[0]: no object at \"*\" has a ContentProbe to override",
          "levels/act0/level3: Team: overrides[1].components[1]: no object at \"*\" has a ContentOther to override",
          "levels/act0/level3: Team: overrides[2].path: no object at \"*/Gun/*\" in \"prefabs/pair\""}},
        {"index on a plain object's component",
         {{level, R"({"name": "Root", "components": [{"type": "ContentProbe", "index": 0}]})"}},
         level,
         {"levels/act0/level3: Root: components[0].index: \"index\" picks a template's component to override; an "
          "added one has none"}},
    };
}

// A failed load has to be all or nothing: no root, no component and no hook run, even where most
// of the template is in order and only one nested object has a mistake.
TEST(TemplateLoading, EveryBrokenTemplateIsReportedExactlyAndCreatesNothing) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, together with the cache, loader and scene below, because many
        // cases write the same path levels/act0/level3 with different text, and a shared cache
        // would hand back the text it read first.
        ContentTestFiles files;
        for (const auto& [path, text] : c.files)
            files.write(path + ".json", text);
        Resources resources(files.root());
        TemplateLoader loader(resources);
        Scene scene;
        // These counters keep their value from one case to the next, so they have to start from
        // zero here.
        ContentProbe::awakes() = 0;
        ContentProbe::enables() = 0;
        // Taken as a base instead of expecting zero, so objects that are alive for other reasons
        // do not matter.
        const size_t liveBefore = Object::liveCount();
        // Has to exist before the load, whose logged lines are compared below. Each problem must
        // be logged once, in the same order in which the result lists it.
        ErrorLog log;

        LoadResult result = loader.instantiate(scene, c.load);

        EXPECT_EQ(result.root, nullptr);
        EXPECT_EQ(result.messages(), c.expected);
        EXPECT_EQ(log.lines, c.expected);
        // Objects may be built before a problem is met; equal counts mean that none of them
        // outlives the call.
        EXPECT_EQ(Object::liveCount(), liveBefore);
        EXPECT_TRUE(scene.roots().empty());
        EXPECT_EQ(scene.componentCount(), 0u);
        EXPECT_EQ(ContentProbe::awakes(), 0);
        EXPECT_EQ(ContentProbe::enables(), 0);
        // Validation finds the same problems.
        std::vector<std::string> validated;
        // Uses the same loader after the failed load, so a problem must not be dropped or doubled
        // because its template has been seen before.
        for (const auto& p : loader.validate(c.load))
            validated.push_back(p.text());
        EXPECT_EQ(validated, c.expected);
    }
}

// Gives each test its own files, cache, loader and scene, with one soldier prefab ready: two
// objects and three components, two probes on the root and one on Gun. GoogleTest makes a new
// fixture object for each test, so the cached templates and scene objects of one test do not reach
// the next.
class TemplateLoadingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ContentProbe::awakes() = 0;
        ContentProbe::enables() = 0;
        // "@Gun" and "@" are read from the Soldier root, so each instance must point at its own
        // Gun and back at its own root. Tag, layer and all three transform parts are given, which
        // lets the override tests tell a kept value from a default one. The component on Gun is
        // disabled, and the expected number of onEnable calls depends on that.
        files.write("prefabs/soldier.json", R"({
            "name": "Soldier", "tag": "Enemy", "layer": 8,
            "transform": {"position": [0, 0, 5], "euler": [0, 90, 0], "scale": [1, 2, 1]},
            "components": [
                {"type": "ContentProbe", "label": "body", "count": 1, "target": "@Gun", "peer": "@Gun:ContentProbe"},
                {"type": "ContentProbe", "label": "second", "count": 2}
            ],
            "children": [
                {"name": "Gun", "components": [
                    {"type": "ContentProbeChild", "label": "gun", "target": "@", "extra": 4, "enabled": false}]}
            ]})");
    }

    // Counts only what getComponents<ContentProbe> returns, in that order, so on a soldier 0 is
    // "body" and 1 is "second", whatever other component types are there. An index past the end
    // gives nullptr. The object itself must exist.
    static ContentProbe* probe(GameObject* o, size_t i) {
        auto all = o->getComponents<ContentProbe>();
        return i < all.size() ? all[i] : nullptr;
    }
    // Takes names joined by '/', such as "Left/Gun", starting below the given object, and gives
    // nullptr when nothing is found there.
    static GameObject* child(GameObject* o, std::string_view path) {
        Transform* t = o->transform().find(path);
        return t ? t->gameObject() : nullptr;
    }

    // Declaration order matters: members are built from the top down, and resources needs the
    // files' root while loader needs resources. Destruction runs the other way, so the scene goes
    // first and the files last.
    ContentTestFiles files;
    Resources resources{files.root()};
    TemplateLoader loader{resources};
    Scene scene;
};

TEST_F(TemplateLoadingFixture, NestedInstancesWithOverridesComeOutWithEveryFieldAndReferenceSet) {
    // The level uses both forms a component entry can take on an instance: with "index": 1 it
    // changes the soldier's second probe, and with "add": true it puts a new component beside the
    // template's. The second soldier gives no name or transform of its own, so those come from the
    // prefab.
    files.write("levels/act0/level3.json", R"({
        "name": "Level3",
        "components": [{"type": "ContentProbe", "label": "level", "mode": "Attack", "tint": [1, 0.5, 0, 1],
            "flag": true, "offset": [1, 2, 3], "speed": 2.5,
            "target": "@Squad/Rifleman/Gun", "peer": "@Squad/Rifleman:ContentProbe",
            "targets": ["@Squad", null, "@"],
            "waypoints": [{"speed": 2.5, "point": [1, 2, 3], "marker": "@Squad/Rifleman"}, {"speed": 4}]}],
        "children": [
            {"name": "Squad", "children": [
                {"template": "prefabs/soldier", "name": "Rifleman",
                 "transform": {"position": [10, 0, 0]},
                 "components": [
                     {"type": "ContentProbe", "index": 1, "count": 20, "target": "@Squad"},
                     {"type": "ContentOther", "add": true, "value": 7, "probe": "@:ContentProbe"}
                 ],
                 "children": [{"name": "Extra", "tag": "Marker"}]},
                {"template": "prefabs/soldier", "active": false, "tag": "Reserve"}
            ]}
        ]})");

    LoadResult result = loader.instantiate(scene, "levels/act0/level3");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.messages());
    GameObject* level = result.root;
    EXPECT_EQ(level->name(), "Level3");
    GameObject* squad = child(level, "Squad");
    ASSERT_NE(squad, nullptr);
    ASSERT_EQ(squad->transform().childCount(), 2u);
    // Fetched by position and not by name, because the name each instance ends up with is itself
    // checked next.
    GameObject* rifleman = squad->transform().getChild(0).gameObject();
    GameObject* reserve = squad->transform().getChild(1).gameObject();
    EXPECT_EQ(rifleman->name(), "Rifleman");
    EXPECT_EQ(reserve->name(), "Soldier");  // no name given: the template's

    // The instance keeps the template's values where nothing overrides them.
    EXPECT_EQ(rifleman->tag(), "Enemy");
    EXPECT_EQ(rifleman->layer(), 8);
    // The instance lists only a position, which replaces the prefab's (0, 0, 5). The transform is
    // merged part by part, so the 90 degrees and the scale (1, 2, 1) stay.
    EXPECT_EQ(rifleman->transform().localPosition(), Vector3(10, 0, 0));
    EXPECT_NEAR(rifleman->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(rifleman->transform().localScale(), Vector3(1, 2, 1));
    EXPECT_EQ(reserve->tag(), "Reserve");
    EXPECT_FALSE(reserve->activeSelf());
    EXPECT_EQ(reserve->transform().localPosition(), Vector3(0, 0, 5));

    GameObject* gun = child(rifleman, "Gun");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(child(rifleman, "Extra"), nullptr);
    EXPECT_EQ(child(rifleman, "Extra")->tag(), "Marker");

    ContentProbe* body = probe(rifleman, 0);
    ContentProbe* second = probe(rifleman, 1);
    ASSERT_TRUE(body && second);
    EXPECT_EQ(body->label, "body");
    EXPECT_EQ(body->count, 1);
    EXPECT_EQ(body->target.get(), gun);  // written in the prefab: from the prefab's root
    // The reference asks for a ContentProbe and finds the ContentProbeChild on Gun, so a derived
    // type counts as a match.
    EXPECT_EQ(body->peer.get(), gun->getComponent<ContentProbeChild>());
    // Expects the target to be there already when awake runs, so the loader must fill in
    // references before it wakes the components.
    EXPECT_TRUE(body->targetSetAtAwake);
    EXPECT_EQ(second->label, "second");
    EXPECT_EQ(second->count, 20);            // overridden
    EXPECT_EQ(second->target.get(), squad);  // written in the level: from the level's root
    auto* other = rifleman->getComponent<ContentOther>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->value, 7);
    // "@" is the root of the file in which the reference is written. This one stands in the level,
    // so it means Level3 and not the Rifleman that carries the component.
    EXPECT_EQ(other->probe.get(), level->getComponent<ContentProbe>());

    auto* gunProbe = gun->getComponent<ContentProbeChild>();
    EXPECT_EQ(gunProbe->extra, 4);
    EXPECT_EQ(gunProbe->target.get(), rifleman);  // "@" is the instance's root
    EXPECT_FALSE(gunProbe->enabled());

    ContentProbe* top = level->getComponent<ContentProbe>();
    EXPECT_EQ(top->mode, ProbeMode::Attack);
    EXPECT_EQ(top->tint, Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(top->flag);
    EXPECT_EQ(top->offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(top->speed, 2.5f);
    EXPECT_EQ(top->target.get(), gun);
    // Rifleman has two probes; a reference that gives only the type takes the first, which is
    // body.
    EXPECT_EQ(top->peer.get(), body);
    ASSERT_EQ(top->targets.size(), 3u);
    EXPECT_EQ(top->targets[0].get(), squad);
    // A null in the list keeps its place, so the list still has three entries and "@" stays at
    // index 2.
    EXPECT_EQ(top->targets[1].get(), nullptr);
    EXPECT_EQ(top->targets[2].get(), level);
    ASSERT_EQ(top->waypoints.size(), 2u);
    EXPECT_FLOAT_EQ(top->waypoints[0].speed, 2.5f);
    EXPECT_EQ(top->waypoints[0].point, Vector3(1, 2, 3));
    EXPECT_EQ(top->waypoints[0].marker.get(), rifleman);
    EXPECT_FLOAT_EQ(top->waypoints[1].speed, 4);
    // The second waypoint gives no marker, and a reference that is left out stays null without
    // being reported.
    EXPECT_EQ(top->waypoints[1].marker.get(), nullptr);

    // The reserve soldier's references point into its own instance.
    GameObject* reserveGun = child(reserve, "Gun");
    EXPECT_EQ(probe(reserve, 0)->target.get(), reserveGun);
    EXPECT_EQ(reserveGun->getComponent<ContentProbeChild>()->target.get(), reserve);

    // Awake for every probe, onEnable only for the active and enabled ones.
    EXPECT_EQ(ContentProbe::awakes(), 7);
    EXPECT_EQ(ContentProbe::enables(), 3);
}

TEST_F(TemplateLoadingFixture, InstancingOneTemplateTwiceGivesIndependentTrees) {
    const size_t liveBefore = Object::liveCount();
    LoadResult a = loader.instantiate(scene, "prefabs/soldier");
    const size_t liveForOne = Object::liveCount() - liveBefore;
    LoadResult b = loader.instantiate(scene, "prefabs/soldier");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(liveForOne, 5u);  // two objects, three components
    EXPECT_EQ(Object::liveCount() - liveBefore, 2 * liveForOne);
    EXPECT_NE(a.root, b.root);

    GameObject* gunA = child(a.root, "Gun");
    GameObject* gunB = child(b.root, "Gun");
    EXPECT_NE(gunA, gunB);
    EXPECT_EQ(probe(a.root, 0)->target.get(), gunA);
    EXPECT_EQ(probe(b.root, 0)->target.get(), gunB);
    // A write to one instance must not show in the other, although both are built from the same
    // cached template.
    probe(a.root, 0)->count = 99;
    EXPECT_EQ(probe(b.root, 0)->count, 1);

    scene.destroy(a.root);
    // Completes the destroy. The live count then falls from ten above the base to five, so the
    // first tree is gone completely, while the second stays whole and its reference still finds
    // its own Gun.
    scene.flushDestroys(0);
    EXPECT_EQ(probe(b.root, 0)->target.get(), gunB);
    EXPECT_EQ(Object::liveCount() - liveBefore, liveForOne);
}

TEST_F(TemplateLoadingFixture, ReferencesInsideANestedTemplateResolveToThatInstance) {
    // References are read at two depths here: the squad's "@Left/Gun" from the Squad root and a
    // soldier's "@Gun" from the Soldier root. Read from the level's root they would find nothing,
    // since its children are North and South. With two squads from one prefab, a reference that
    // crossed into the other instance would also show.
    files.write("prefabs/squad.json", R"({"name": "Squad",
        "components": [{"type": "ContentProbe", "target": "@Left/Gun", "peer": "@Right:ContentProbe",
                        "targets": ["@Left", "@Right/Gun"]}],
        "children": [{"name": "Left", "template": "prefabs/soldier"},
                     {"name": "Right", "template": "prefabs/soldier"}]})");
    files.write("levels/two.json", R"({"name": "Level", "children": [
        {"name": "North", "template": "prefabs/squad"}, {"name": "South", "template": "prefabs/squad"}]})");

    LoadResult result = loader.instantiate(scene, "levels/two");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.messages());
    for (const char* squadName : {"North", "South"}) {
        SCOPED_TRACE(squadName);
        GameObject* squad = child(result.root, squadName);
        ASSERT_NE(squad, nullptr);
        ContentProbe* leader = probe(squad, 0);
        EXPECT_EQ(leader->target.get(), child(squad, "Left/Gun"));
        EXPECT_EQ(leader->peer.get(), probe(child(squad, "Right"), 0));
        ASSERT_EQ(leader->targets.size(), 2u);
        EXPECT_EQ(leader->targets[0].get(), child(squad, "Left"));
        EXPECT_EQ(leader->targets[1].get(), child(squad, "Right/Gun"));
        // The inner layer is checked for all four soldiers: they come from one prefab text, yet
        // each must hold its own Gun, and each Gun must point back at its own soldier.
        for (const char* soldierName : {"Left", "Right"}) {
            GameObject* soldier = child(squad, soldierName);
            EXPECT_EQ(probe(soldier, 0)->target.get(), child(soldier, "Gun"));
            EXPECT_EQ(child(soldier, "Gun")->getComponent<ContentProbeChild>()->target.get(), soldier);
        }
    }
}

TEST_F(TemplateLoadingFixture, AnOverrideReplacesTheTemplatesReferencesEvenWithNullOrAShorterList) {
    // The prefab has four targets and two waypoints, the override one of each. The prefab's
    // references for entries 1 to 3 then have no slot left, so they must be dropped together with
    // the old list and not filled in later.
    files.write("prefabs/holder.json", R"({"name": "Holder", "children": [{"name": "Gun"}],
        "components": [{"type": "ContentProbe", "target": "@Gun", "targets": ["@Gun", "@Gun", "@Gun", "@Gun"],
                        "waypoints": [{"marker": "@Gun"}, {"marker": "@Gun"}]}]})");
    files.write("levels/override.json", R"({"name": "Level", "children": [{"name": "X"},
        {"name": "H", "template": "prefabs/holder", "components": [
            {"type": "ContentProbe", "target": null, "targets": ["@X"], "waypoints": [{"speed": 3}]}]}]})");

    LoadResult result = loader.instantiate(scene, "levels/override");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.messages());
    ContentProbe* p = probe(child(result.root, "H"), 0);
    EXPECT_EQ(p->target.get(), nullptr);
    ASSERT_EQ(p->targets.size(), 1u);
    EXPECT_EQ(p->targets[0].get(), child(result.root, "X"));
    ASSERT_EQ(p->waypoints.size(), 1u);
    // Records in a list are replaced whole and not merged: the new waypoint gives only a speed, so
    // its marker is null although the prefab's first waypoint pointed at Gun.
    EXPECT_EQ(p->waypoints[0].marker.get(), nullptr);
    EXPECT_FLOAT_EQ(p->waypoints[0].speed, 3);
}

TEST_F(TemplateLoadingFixture, OverridesReachObjectsBelowTheRootByPathAndStarForEveryChild) {
    // Right already overrides the soldier inside this prefab, taking count from 1 to 9, so the
    // level's overrides come on top of another layer. Sandbags has no ContentProbe, which gives
    // "*" a child to skip.
    files.write("prefabs/squad.json", R"({"name": "Squad", "children": [
        {"name": "Left", "template": "prefabs/soldier", "transform": {"position": [-2, 0, 0]}},
        {"name": "Right", "template": "prefabs/soldier", "transform": {"position": [2, 0, 0]},
         "components": [{"type": "ContentProbe", "count": 9}]},
        {"name": "Sandbags", "tag": "Cover"}]})");
    // Entries apply in list order. For Right, "*" first takes count from 9 to 3, the second entry
    // then moves it, switches it off and adds a ContentOther, and the last one adds another.
    // References written here are read from the level's root, so the path to Left starts with
    // North even though the entry already sits on North.
    files.write("levels/squad.json", R"({"name": "Level", "children": [{"name": "Mark"},
        {"name": "North", "template": "prefabs/squad", "overrides": [
            {"path": "*", "components": [{"type": "ContentProbe", "count": 3}]},
            {"path": "Right", "transform": {"position": [5, 0, 1]}, "active": false, "tag": "Reserve", "layer": 4,
             "components": [{"type": "ContentProbe", "index": 1, "label": "late", "target": "@Mark"},
                            {"type": "ContentOther", "add": true, "value": 2, "probe": "@North/Left:ContentProbe"}]},
            {"path": "Left/Gun", "components": [{"type": "ContentProbeChild", "extra": 8, "target": null}]},
            {"path": "Right", "components": [{"type": "ContentOther", "add": true, "value": 5}]}],
         "children": [{"name": "Extra"}]},
        {"name": "South", "template": "prefabs/squad"}]})");

    LoadResult result = loader.instantiate(scene, "levels/squad");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.messages());
    GameObject* left = child(result.root, "North/Left");
    GameObject* right = child(result.root, "North/Right");
    ASSERT_TRUE(left && right);

    // "*" reached both soldiers and passed over the sandbags, which have no ContentProbe.
    EXPECT_EQ(probe(left, 0)->count, 3);
    // An entry without "index" means the first component of its type, so the second probe keeps
    // the 2 from the prefab.
    EXPECT_EQ(probe(left, 1)->count, 2);
    EXPECT_EQ(child(result.root, "North/Sandbags")->tag(), "Cover");
    // A later override of the same object wins; only the listed transform parts change.
    EXPECT_EQ(probe(right, 0)->count, 3);
    // Three files set this position in turn: the soldier (0, 0, 5), the squad (2, 0, 0) and the
    // level (5, 0, 1). The outermost file wins.
    EXPECT_EQ(right->transform().localPosition(), Vector3(5, 0, 1));
    EXPECT_NEAR(right->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(right->transform().localScale(), Vector3(1, 2, 1));
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(right->tag(), "Reserve");
    EXPECT_EQ(right->layer(), 4);
    EXPECT_EQ(probe(right, 1)->label, "late");
    EXPECT_EQ(probe(right, 1)->target.get(), child(result.root, "Mark"));  // from the level's root
    EXPECT_EQ(probe(right, 0)->target.get(), child(right, "Gun"));         // the template's own, untouched
    // Components added by overrides are new ones, never matched by a later override.
    auto others = right->getComponents<ContentOther>();
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0]->value, 2);
    EXPECT_EQ(others[0]->probe.get(), probe(left, 0));
    EXPECT_EQ(others[1]->value, 5);
    // Into a nested instance: the override replaces the template's reference, even with null.
    auto* gun = child(left, "Gun")->getComponent<ContentProbeChild>();
    EXPECT_EQ(gun->extra, 8);
    // The null removes the "@" that the soldier file sets. No override names the Gun of Right, so
    // that one still points at its soldier.
    EXPECT_EQ(gun->target.get(), nullptr);
    EXPECT_EQ(child(right, "Gun")->getComponent<ContentProbeChild>()->target.get(), right);
    EXPECT_NE(child(result.root, "North/Extra"), nullptr);

    // The other instance of the same prefab keeps the prefab's values.
    GameObject* southRight = child(result.root, "South/Right");
    // This 9 is the squad prefab's own override of the soldier's 1. If North's overrides were
    // written into the cached template instead of its instance, it would read 3 here.
    EXPECT_EQ(probe(southRight, 0)->count, 9);
    EXPECT_TRUE(southRight->activeSelf());
    EXPECT_EQ(southRight->transform().localPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(southRight->getComponents<ContentOther>().size(), 0u);
}

TEST_F(TemplateLoadingFixture, AnOverrideCannotReachChildrenTheSameEntryAdds) {
    // Override paths are matched against the tree the template brings, without the children the
    // entry itself adds. A soldier has only Gun below it, so "Extra" is refused although the entry
    // lists a child of that name. Such a child takes its values directly where it is written.
    files.write("levels/added.json", R"({"name": "Level", "children": [{"name": "S", "template": "prefabs/soldier",
        "overrides": [{"path": "Extra", "active": false}], "children": [{"name": "Extra"}]}]})");
    ErrorLog log;
    LoadResult result = loader.instantiate(scene, "levels/added");
    EXPECT_EQ(result.messages(),
              std::vector<std::string>{"levels/added: S: overrides[0].path: no object at \"Extra\" in "
                                       "\"prefabs/soldier\""});
}

TEST_F(TemplateLoadingFixture, ATemplateUnderAParentKeepsItsTransformAsLocal) {
    GameObject* holder = scene.createObject("Holder");
    holder->transform().setLocalPosition({100, 0, 0});
    LoadResult result = loader.instantiate(scene, "prefabs/soldier", &holder->transform());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.root->transform().parent(), &holder->transform());
    EXPECT_EQ(result.root->transform().localPosition(), Vector3(0, 0, 5));
    // The holder is neither turned nor scaled, so the world position is the plain sum (100, 0, 0)
    // + (0, 0, 5).
    EXPECT_EQ(result.root->transform().position(), Vector3(100, 0, 5));
}

TEST_F(TemplateLoadingFixture, ABrokenTemplateUnderAParentLeavesTheParentUntouched) {
    files.write("prefabs/bad.json", R"({"name": "Bad", "children": [{"name": "Gun"}],
        "components": [{"type": "ContentProbe", "target": "@Nope"}]})");
    GameObject* holder = scene.createObject("Holder");
    // Taken once the holder exists, so the holder is part of the base and equality means that the
    // load left nothing of its own behind.
    const size_t liveBefore = Object::liveCount();
    ErrorLog log;
    LoadResult result = loader.instantiate(scene, "prefabs/bad", &holder->transform());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(holder->transform().childCount(), 0u);
    EXPECT_EQ(Object::liveCount(), liveBefore);
    EXPECT_EQ(scene.allObjects().size(), 1u);
}

TEST_F(TemplateLoadingFixture, ValidationBuildsNothingInTheGameAndRunsNoHook) {
    files.write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "ContentProbe", "count": "x"}]})");
    // Needed for the last check, which can only tell that validation leaves the current scene
    // alone if this one was current before.
    scene.makeCurrent();
    const size_t liveBefore = Object::liveCount();
    ErrorLog log;

    // A valid template gives an empty list. This run also falls between the two readings of the
    // live count, so whatever it builds on the way must be gone again, just as for the broken
    // template.
    EXPECT_TRUE(loader.validate("prefabs/soldier").empty());
    std::vector<ContentProblem> problems = loader.validate("prefabs/bad");

    ASSERT_EQ(problems.size(), 1u);
    // The text joins file, object path, field and problem with ": "; the first three can also be
    // read one by one, as checked next.
    EXPECT_EQ(problems[0].text(), "prefabs/bad: Bad: ContentProbe.count: expected an integer, got a text");
    EXPECT_EQ(problems[0].file, "prefabs/bad");
    EXPECT_EQ(problems[0].objectPath, "Bad");
    EXPECT_EQ(problems[0].field, "ContentProbe.count");
    EXPECT_TRUE(log.lines.empty());  // the caller decides how to show them
    EXPECT_EQ(ContentProbe::awakes(), 0);
    EXPECT_EQ(Object::liveCount(), liveBefore);
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_EQ(Scene::current(), &scene);
}

TEST_F(TemplateLoadingFixture, ATemplateGivenAsAValueLoadsLikeAFileAndMayInstanceFiles) {
    std::string error;
    auto json = Json::parse(R"({"name": "Inline", "children": [{"name": "S", "template": "prefabs/soldier"}],
        "components": [{"type": "ContentProbe", "target": "@S/Gun"}]})",
                            &error);
    ASSERT_TRUE(json) << error;
    // The last argument takes the place of a file path in messages, as the refused template
    // further down shows; no file was written under that name. Templates named inside the value
    // are still found through the loader's Resources.
    LoadResult result = loader.instantiateFromJson(scene, *json, "tests/inline");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.messages());
    EXPECT_EQ(probe(result.root, 0)->target.get(), child(result.root, "S/Gun"));

    // The number 1 is not taken as true: a boolean field accepts only true or false.
    auto broken = Json::parse(R"({"name": "Inline", "components": [{"type": "ContentProbe", "flag": 1}]})");
    ErrorLog log;
    LoadResult refused = loader.instantiateFromJson(scene, *broken, "tests/inline");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(
        refused.messages(),
        std::vector<std::string>{"tests/inline: Inline: ContentProbe.flag: expected true or false, got an integer"});
}

TEST_F(TemplateLoadingFixture, ATemplateIsReadFromDiskOnceAndInstancedFromTheCache) {
    LoadResult first = loader.instantiate(scene, "prefabs/soldier");
    // Rewritten on disk while the first text is still cached, so the second load must give a
    // Soldier again. The new text is seen only after clearCache, which whoever changes content
    // files while the program runs has to call before loading again.
    files.write("prefabs/soldier.json", R"({"name": "Changed"})");
    LoadResult second = loader.instantiate(scene, "prefabs/soldier");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(second.root->name(), "Soldier");

    resources.clearCache();
    LoadResult third = loader.instantiate(scene, "prefabs/soldier");
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.root->name(), "Changed");
}

}  // namespace
}  // namespace rl::test
