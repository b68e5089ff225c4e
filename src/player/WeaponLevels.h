#pragma once
// Upgrade levels of one weapon slot, saved as JSON under "weapon<slot>Levels".
#include "platform/content/FieldCodec.h"
#include "platform/json/JsonRecord.h"

namespace rl {

struct WeaponLevels {
    int speedLevel = 0;       // 0..8
    int damageLevel = 0;      // 0..8
    int accuracityLevel = 0;  // carried, never used

    bool operator==(const WeaponLevels&) const = default;

    static constexpr auto jsonFields() {
        return rl::jsonFields(rl::jsonField("speedLevel", &WeaponLevels::speedLevel),
                              rl::jsonField("damageLevel", &WeaponLevels::damageLevel),
                              rl::jsonField("accuracityLevel", &WeaponLevels::accuracityLevel));
    }
    static void describeFields(FieldList<WeaponLevels>& f) {
        f.add("speedLevel", &WeaponLevels::speedLevel)
            .add("damageLevel", &WeaponLevels::damageLevel)
            .add("accuracityLevel", &WeaponLevels::accuracityLevel);
    }
};

}  // namespace rl
