#include "player/PropsContainer.h"

#include <algorithm>
#include <map>

#include "game/GameControllerScript.h"
#include "platform/content/FieldLoadContext.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"

namespace rl {

namespace {

// Collects the mistakes of one data file with the field path they were found at.
class CatalogueReadContext : public FieldLoadContext {
public:
    void error(std::string_view message) override {
        const std::string where = path();
        problems.push_back(where.empty() ? std::string(message) : where + ": " + std::string(message));
    }
    void deferReference(const std::string& text, const TypeInfo*, std::function<void(Object*)>) override {
        error("references are not allowed in the catalogue, got \"" + text + "\"");
    }
    void pushPath(std::string_view part) override { parts_.emplace_back(part); }
    void popPath() override { parts_.pop_back(); }

    std::string path() const {
        std::string p;
        for (const auto& part : parts_) {
            if (!p.empty() && part.front() != '[' && part.front() != '.') p += '.';
            p += part;
        }
        return p;
    }

    std::vector<std::string> problems;

private:
    std::vector<std::string> parts_;
};

}  // namespace

RL_REGISTER_COMPONENT(PropsContainer)

void PropsContainer::describe(TypeBuilder<PropsContainer>& t) {
    t.field("gameController", &PropsContainer::gameController)
        .field("damageValueAnimationController", &PropsContainer::damageValueAnimationController)
        .field("weaponUpgradeFX", &PropsContainer::weaponUpgradeFX)
        .field("weaponLevelUPFX", &PropsContainer::weaponLevelUPFX)
        .field("decalsMaterials", &PropsContainer::decalsMaterials)
        .field("catalogue", &PropsContainer::catalogue);
}

void PropsContainer::awake() {
    if (!catalogue.empty()) loadCatalogue(catalogue);
}

// --- look-ups --------------------------------------------------------------------------------------------------------

int PropsContainer::firstEmptySlot() const {
    for (size_t i = 0; i < unlocks.size(); ++i)
        if (!unlocks[i]) return static_cast<int>(i);
    return -1;
}

const UnlockSO* PropsContainer::unlockAt(int position) const {
    if (position < 0 || position >= static_cast<int>(unlocks.size())) return nullptr;
    const auto& slot = unlocks[static_cast<size_t>(position)];
    return slot ? &*slot : nullptr;
}

std::vector<const UnlockSO*> PropsContainer::returnUnlocksSO(UnlockType type) const {
    std::vector<const UnlockSO*> found;
    for (int i = 0; i < firstEmptySlot(); ++i)
        if (const UnlockSO* u = unlockAt(i); u && u->type == type) found.push_back(u);
    return found;
}

int PropsContainer::returnIndexForUnlock(const UnlockSO& unlock) const {
    int position = -1;
    for (int i = 0; i < firstEmptySlot(); ++i)
        if (const UnlockSO* u = unlockAt(i); u && u->type == unlock.type && u->index == unlock.index) position = i;
    return position;
}

int PropsContainer::returnIndexForTypeAndIndex(UnlockType type, int index) const {
    for (int i = 0; i < firstEmptySlot(); ++i)
        if (const UnlockSO* u = unlockAt(i); u && u->type == type && u->index == index) return i;
    return -1;
}

// --- loading ---------------------------------------------------------------------------------------------------------

std::vector<std::string> PropsContainer::loadCatalogue(const std::string& resourcePath) {
    if (std::string bad = Resources::checkPath(resourcePath); !bad.empty()) {
        const std::string problem = name() + ": PropsContainer.catalogue: " + bad;
        Log::error(problem);
        unlocks.assign(catalogueSlots, std::nullopt);
        decalsMaterials.clear();
        return {problem};
    }
    Resources::Loaded loaded = Resources::shared().load(resourcePath);
    if (!loaded.json) {
        const std::string problem = resourcePath + ": " + loaded.error;
        Log::error(problem + "; the catalogue is empty");
        unlocks.assign(catalogueSlots, std::nullopt);
        decalsMaterials.clear();
        return {problem};
    }
    return loadCatalogueFromJson(*loaded.json, resourcePath);
}

std::vector<std::string> PropsContainer::loadCatalogueFromJson(const Json& json, const std::string& fileLabel) {
    std::vector<std::optional<UnlockSO>> items;
    std::vector<Material> materials;
    std::vector<std::string> lines = readCatalogue(json, fileLabel, items, materials, {});
    if (!lines.empty()) {
        for (const auto& line : lines)
            Log::error(line);
        Log::error(fileLabel + ": catalogue refused; no cosmetic can be unlocked this run");
        unlocks.assign(catalogueSlots, std::nullopt);
        decalsMaterials.clear();
        return lines;
    }
    unlocks = std::move(items);
    decalsMaterials = std::move(materials);
    return {};
}

std::vector<std::string> PropsContainer::readCatalogue(const Json& json, const std::string& fileLabel,
                                                       std::vector<std::optional<UnlockSO>>& items,
                                                       std::vector<Material>& materials,
                                                       const std::function<bool(const std::string&)>& spriteExists) {
    CatalogueReadContext ctx;
    items.clear();
    materials.clear();

    if (!json.isObject()) {
        ctx.error(std::string("expected an object with \"unlocks\" and \"decalsMaterials\", got ") +
                  Json::describe(json.kind()));
    } else {
        for (const auto& [key, value] : json.members()) {
            FieldPathScope scope(ctx, key);
            if (key == "kind") {
                if (!value.isString() || value.asString() != "data") ctx.error("expected \"data\"");
            } else if (key == "unlocks") {
                if (!value.isArray()) {
                    ctx.error(std::string("expected an array, got ") + Json::describe(value.kind()));
                    continue;
                }
                items.resize(value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    if (value[i].isNull()) continue;  // an empty slot
                    FieldPathScope item(ctx, FieldPathScope::Index{i});
                    UnlockSO u;
                    if (FieldCodec<UnlockSO>::read(u, value[i], ctx)) items[i] = std::move(u);
                }
            } else if (key == "decalsMaterials") {
                FieldCodec<std::vector<Material>>::read(materials, value, ctx);
            } else {
                ctx.error("unknown field");
            }
        }
        if (!json.contains("unlocks")) ctx.error("unlocks: missing");
    }

    // The rules the saved progress and the shop rely on.
    if (ctx.problems.empty()) {
        if (items.size() < static_cast<size_t>(catalogueSlots)) items.resize(catalogueSlots);
        auto at = [&](size_t i) { return "unlocks[" + std::to_string(i) + "]"; };
        size_t end = items.size();
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i]) {
                end = i;
                break;
            }
        if (end == items.size())
            ctx.problems.push_back("unlocks: no empty slot after the last item; the catalogue would be unusable");
        for (size_t i = end; i < items.size(); ++i)
            if (items[i]) ctx.problems.push_back(at(i) + ": hidden behind the empty slot at " + at(end));
        std::map<UnlockType, int> nextIndex;
        int highestDecal = -1;
        for (size_t i = 0; i < std::min(end, items.size()); ++i) {
            const UnlockSO& u = *items[i];
            if (i >= static_cast<size_t>(catalogueSlots))
                ctx.problems.push_back(at(i) + ": the player record keeps progress for " +
                                       std::to_string(catalogueSlots) + " items only");
            if (u.type != UnlockType::Decal && u.type != UnlockType::Helmet)
                ctx.problems.push_back(at(i) + ".type: expected Decal or Helmet, got " + enumName(u.type));
            else if (u.index != nextIndex[u.type])
                ctx.problems.push_back(at(i) + ".index: expected " + std::to_string(nextIndex[u.type]) + " (the " +
                                       enumName(u.type) + "s are numbered 0, 1, 2, ... in catalogue order), got " +
                                       std::to_string(u.index));
            nextIndex[u.type] = std::max(nextIndex[u.type], u.index) + 1;
            if (u.type == UnlockType::Decal) highestDecal = std::max(highestDecal, u.index);
            if (u.unlockIncrease <= 0)
                ctx.problems.push_back(at(i) + ".unlockIncrease: expected a positive number, got " +
                                       std::to_string(u.unlockIncrease));
            if (u.unlockName.empty()) ctx.problems.push_back(at(i) + ".unlockName: missing");
            if (u.lockedSprite.empty()) ctx.problems.push_back(at(i) + ".lockedSprite: missing");
            if (u.iconSprite.empty()) ctx.problems.push_back(at(i) + ".iconSprite: missing");
        }
        // The record starts with decal 0 and helmet 0 owned at positions 0 and 1.
        auto is = [&](size_t i, UnlockType type) { return i < end && items[i]->type == type && items[i]->index == 0; };
        if (!((is(0, UnlockType::Decal) && is(1, UnlockType::Helmet)) ||
              (is(0, UnlockType::Helmet) && is(1, UnlockType::Decal))))
            ctx.problems.push_back("unlocks: positions 0 and 1 must hold decal 0 and helmet 0 (owned from the start)");
        if (static_cast<int>(materials.size()) <= highestDecal)
            ctx.problems.push_back("decalsMaterials: " + std::to_string(materials.size()) +
                                   " materials for decal numbers up to " + std::to_string(highestDecal) +
                                   "; every decal needs one");
        if (spriteExists) {
            auto known = [&](const std::string& where, const std::string& sprite) {
                if (!sprite.empty() && !spriteExists(sprite))
                    ctx.problems.push_back(where + ": no sprite named \"" + sprite + "\"");
            };
            for (size_t i = 0; i < std::min(end, items.size()); ++i) {
                known(at(i) + ".lockedSprite", items[i]->lockedSprite);
                known(at(i) + ".iconSprite", items[i]->iconSprite);
            }
            for (size_t i = 0; i < materials.size(); ++i)
                known("decalsMaterials[" + std::to_string(i) + "].mainTexture", materials[i].mainTexture);
        }
    }

    std::vector<std::string> lines;
    for (const auto& p : ctx.problems)
        lines.push_back(fileLabel + ": " + p);
    return lines;
}

}  // namespace rl
