#include "platform/services/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace rl {

namespace {
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}
}  // namespace

bool WebAddress::isOpenable(std::string_view url, std::string* reason) {
    if (url.empty()) return refuse(reason, "empty address");
    if (url.size() > maxLength) return refuse(reason, "address too long");
    size_t rest = 0;
    if (startsWithIgnoringCase(url, "https://"))
        rest = 8;
    else if (startsWithIgnoringCase(url, "http://"))
        rest = 7;
    else
        return refuse(reason, "not an http:// or https:// address");
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return refuse(reason, "whitespace or control character in the address");
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return refuse(reason, "no host in the address");
    return true;
}

std::string WebAddress::forLog(std::string_view url) {
    constexpr size_t shown = 200;
    std::string out;
    out.reserve(std::min(url.size(), shown) + 3);
    for (size_t i = 0; i < url.size() && i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (url.size() > shown) out += "...";
    return out;
}

}  // namespace rl
