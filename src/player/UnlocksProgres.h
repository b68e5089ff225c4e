#pragma once
// Progress of every catalogue position, saved as JSON under "unlocksProgres".
#include <vector>

#include "platform/json/JsonRecord.h"
#include "player/UnlockProgres.h"

namespace rl {

struct UnlocksProgres {
    // index = catalogue position; positions 0 and 1 (the starting decal and helmet) are owned from the start
    std::vector<UnlockProgres> unlocksProgressArray = freshArray();

    bool operator==(const UnlocksProgres&) const = default;

    static std::vector<UnlockProgres> freshArray() {
        std::vector<UnlockProgres> a(20);
        a[0].progress = 200;
        a[1].progress = 200;
        return a;
    }

    static constexpr auto jsonFields() {
        return rl::jsonFields(rl::jsonField("unlocksProgressArray", &UnlocksProgres::unlocksProgressArray));
    }
};

}  // namespace rl
