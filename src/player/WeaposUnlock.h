#pragma once
// Unlock entries of the four weapon slots, saved as JSON under "weaponsUnlock". An entry below 100 is locked (for
// slot 1 the percent of its unlock meter), 100 counts as opened, 200 unlocked, 300 unlocked and levelled up.
#include <vector>

#include "platform/json/JsonRecord.h"

namespace rl {

struct WeaposUnlock {
    std::vector<int> weaponsUnlockArray{200, 0, 0, 0};  // index = weapon slot; the starting Gatling is unlocked

    bool operator==(const WeaposUnlock&) const = default;

    static constexpr auto jsonFields() {
        return rl::jsonFields(rl::jsonField("weaponsUnlockArray", &WeaposUnlock::weaponsUnlockArray));
    }
};

}  // namespace rl
