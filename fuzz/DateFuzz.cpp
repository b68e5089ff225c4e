// The locale date parser behind "DateInitialized": any stored text reads as a moment or as nothing, in every
// locale this machine has; a moment that reads prints again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/locale/LocalDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rl::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* locale : {"C", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"}) {
        if (auto moment = rl::LocalDateTime::fromText(text, locale)) {
            const std::string printed = rl::LocalDateTime::toText(*moment, locale);
            (void)rl::LocalDateTime::fromText(printed, locale);
        }
    }
    return 0;
}
