#pragma once
// One item of the unlockables catalogue: a decal or a helmet, as authored in content/catalogue.
#include <string>

#include "game/GameEnums.h"
#include "platform/content/FieldCodec.h"

namespace rl {

struct UnlockSO {
    UnlockType type = UnlockType::None;  // Decal or Helmet for the items in use
    int index = -1;                      // the item's number within its type, as applied to the copter
    std::string unlockName;              // shown by the unlock panel when the item is won
    int unlockIncrease = 34;             // progress one completed level adds (capped at 100)
    std::string lockedSprite;            // sprite shown while locked
    std::string iconSprite;              // sprite shown once unlocked

    bool operator==(const UnlockSO&) const = default;

    static void describeFields(FieldList<UnlockSO>& f) {
        f.add("type", &UnlockSO::type)
            .add("index", &UnlockSO::index)
            .add("unlockName", &UnlockSO::unlockName)
            .add("unlockIncrease", &UnlockSO::unlockIncrease)
            .add("lockedSprite", &UnlockSO::lockedSprite)
            .add("iconSprite", &UnlockSO::iconSprite);
    }
};

}  // namespace rl
