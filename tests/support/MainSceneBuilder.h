#pragma once
// Test scenes are content files under tests/support/content, loaded through the game's own template loader, so a
// fixture is wired exactly as the shipped scenes are (references resolved before awake, then onEnable) and a
// wiring mistake reads as the content error a designer would see. Lookups by path fail the test when nothing is
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/content/LoadResult.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl::test {

class MainSceneBuilder {
public:
    // The folder of the test content (scenes, levels and prefabs of the fixtures).
    static std::filesystem::path contentRoot() {
        return std::filesystem::path(ROTORLINE_SOURCE_DIR) / "tests/support/content";
    }

    // A copy of the test content under `folder`, for tests that add files of their own beside it.
    static void copyContentTo(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy(
            contentRoot(), folder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    // Instances the test content's template at `path` into the scene; every content problem is a test failure, and
    // then null. Components read their own data files (catalogue, tables) from the game's content as usual.
    static GameObject* load(Scene& scene, const std::string& path) {
        static Resources testContent{contentRoot().string()};
        TemplateLoader loader(testContent);
        return load(scene, path, loader);
    }

    // Instances the template at `path` into the scene; every content problem is a test failure, and then null.
    static GameObject* load(Scene& scene, const std::string& path, TemplateLoader& loader) {
        LoadResult loaded = loader.instantiate(scene, path);
        for (const std::string& problem : loaded.messages())
            ADD_FAILURE() << problem;
        return loaded.ok() ? loaded.root : nullptr;
    }

    // The object at `path` under root ("MainGO/MainCamera"); a test failure when there is none.
    static GameObject* object(GameObject& root, std::string_view path) {
        Transform* t = root.transform().find(path);
        if (!t) ADD_FAILURE() << root.name() << ": no object at \"" << path << "\"";
        return t ? t->gameObject() : nullptr;
    }

    // The first T on the object at `path`; a test failure when the object or the component is missing.
    template <class T>
    static T* component(GameObject& root, std::string_view path) {
        GameObject* o = object(root, path);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (o && !c) ADD_FAILURE() << root.name() << "/" << path << ": no " << T::staticType().name();
        return c;
    }
};

}  // namespace rl::test
