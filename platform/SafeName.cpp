/*
 * Accepts or refuses names by length and by character, without changing them. Lengths count bytes,
 * so a UTF-8 user name may hold fewer than 32 characters.
 */
#include "platform/SafeName.h"

#include <algorithm>

namespace platform {
namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool SafeName::IsSlotName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool SafeName::IsServiceId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    // No '.' here, unlike slot names.
    return std::all_of(id.begin(), id.end(), [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '-'; });
}

bool SafeName::IsUserName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    const bool hasControl = std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    const bool onlySpaces = std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
    return !hasControl && !onlySpaces;
}

}  // namespace platform
