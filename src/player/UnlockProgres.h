#pragma once
// Progress of one catalogue item: below 100 filling, 100 ready to take, 200 owned.
#include "platform/json/JsonRecord.h"

namespace rl {

struct UnlockProgres {
    int progress = 0;

    bool operator==(const UnlockProgres&) const = default;

    static constexpr auto jsonFields() { return rl::jsonFields(rl::jsonField("progress", &UnlockProgres::progress)); }
};

}  // namespace rl
