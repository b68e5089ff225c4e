// The player record's stored JSON keys: the first byte picks the record, the rest is the stored text. A text is
// read whole or refused leaving the record alone; what is read writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/json/JsonRecord.h"
#include "player/CoptersUnlock.h"
#include "player/UnlocksProgres.h"
#include "player/WeaponLevels.h"
#include "player/WeaposUnlock.h"

namespace {

template <class Record>
void roundTrip(const std::string& text) {
    Record fresh{};
    Record read = fresh;
    std::string error;
    rl::JsonRecordNotes notes;
    if (!rl::fromJsonText(text, read, &error, &notes)) {
        rl::fuzz::require(read == fresh, "a refused text leaves the record alone");
        rl::fuzz::require(!error.empty(), "a refused text says why");
        return;
    }
    Record again{};
    rl::fuzz::require(rl::fromJsonText(rl::toJsonText(read), again), "a written record reads back");
    rl::fuzz::require(again == read, "a written record reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rl::fuzz::quietLog();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            roundTrip<rl::WeaponLevels>(text);
            break;
        case 1:
            roundTrip<rl::WeaposUnlock>(text);
            break;
        case 2:
            roundTrip<rl::CoptersUnlock>(text);
            break;
        default:
            roundTrip<rl::UnlocksProgres>(text);
            break;
    }
    return 0;
}
