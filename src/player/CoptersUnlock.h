#pragma once
// Unlock entries of the two copters, saved as JSON under "coptersUnlock"; 200 is unlocked.
#include <vector>

#include "platform/json/JsonRecord.h"

namespace rl {

struct CoptersUnlock {
    std::vector<int> coptersUnlockArray{200, 200};  // index = copter

    bool operator==(const CoptersUnlock&) const = default;

    static constexpr auto jsonFields() {
        return rl::jsonFields(rl::jsonField("coptersUnlockArray", &CoptersUnlock::coptersUnlockArray));
    }
};

}  // namespace rl
