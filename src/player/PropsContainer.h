#pragma once
// The unlockables catalogue and a few shared effects. The catalogue is a data file (content/catalogue/unlocks.json)
// read when the object is created: its items fill `unlocks` from the front and `decalsMaterials` holds the copter
// material of each decal number. A catalogue position (index into `unlocks`) is an item's identity in the saved
// progress, so positions must never be reordered once shipped.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/graphics/Material.h"
#include "platform/json/Json.h"
#include "platform/scene/Component.h"
#include "player/UnlockSO.h"

namespace rl {

class GameControllerScript;
class ParticleSystem;

class PropsContainer : public Component {
    RL_COMPONENT(PropsContainer, Component)
public:
    static constexpr int catalogueSlots = 20;  // one saved progress value per slot

    Ref<GameControllerScript> gameController;
    std::string damageValueAnimationController;  // template path of the floating damage number
    Ref<ParticleSystem> weaponUpgradeFX;         // played when a speed or damage upgrade is bought
    Ref<ParticleSystem> weaponLevelUPFX;         // handed to the weapon's level-up animation
    // The catalogue; an empty slot ends the usable part (see Nomenklatura::returnUnlocksMaxIndex).
    std::vector<std::optional<UnlockSO>> unlocks = std::vector<std::optional<UnlockSO>>(catalogueSlots);
    std::vector<Material> decalsMaterials;        // indexed by decal number
    std::string catalogue = "catalogue/unlocks";  // data file read at awake; empty keeps `unlocks` as set

    void awake() override;

    // Every item of the type among the usable positions, in catalogue order. The pointers stay valid until the
    // catalogue is loaded again.
    std::vector<const UnlockSO*> returnUnlocksSO(UnlockType type) const;
    // Position of the item with the same type and index; the last one when several match; -1 when none.
    int returnIndexForUnlock(const UnlockSO& unlock) const;
    // First position holding an item of that type and index; -1 when none.
    int returnIndexForTypeAndIndex(UnlockType type, int index) const;
    // The item at a position, null for an empty slot or a position outside the array.
    const UnlockSO* unlockAt(int position) const;
    // Index of the first empty slot (the number of usable items); -1 when no slot is empty, which leaves no usable
    // item at all. The balance tables answer this as returnUnlocksMaxIndex.
    int firstEmptySlot() const;

    // Reads a catalogue file. On any problem nothing is taken (the catalogue is left empty), every problem is
    // logged as "file: field: problem" and returned.
    std::vector<std::string> loadCatalogue(const std::string& resourcePath);
    std::vector<std::string> loadCatalogueFromJson(const Json& json, const std::string& fileLabel);
    // Reads and checks a catalogue without taking it: syntax, then what the saved progress and the shop rely on
    // (positions, types, numbering, increases, names, one material per decal) and, when spriteExists is given,
    // that every sprite and texture it names exists. One "file: field: problem" line per problem.
    static std::vector<std::string> readCatalogue(const Json& json, const std::string& fileLabel,
                                                  std::vector<std::optional<UnlockSO>>& items,
                                                  std::vector<Material>& materials,
                                                  const std::function<bool(const std::string&)>& spriteExists);
};

}  // namespace rl
