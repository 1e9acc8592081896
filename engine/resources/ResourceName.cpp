/*
 * Validates resource names by returning the first problem found as text, with an empty string
 * meaning valid. Check turns that text into a ResourceError, so both apply the same rules.
 */
#include "engine/resources/ResourceName.h"

#include "engine/resources/ResourceError.h"

namespace engine {
namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

/// A printable form of a character for an error message.
std::string Describe(char c) {
    if (c == ' ') return "a space";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        static const char* digits = "0123456789abcdef";
        return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 0xF];
    }
    return std::string("'") + c + "'";
}

}  // namespace

std::string ResourceName::Problem(std::string_view name) {
    // The empty test must come first, because front() and back() below need at least one
    // character.
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxLength) return "the name is longer than " + std::to_string(kMaxLength) + " characters";
    if (name.front() == '/') return "the name starts with '/' (names are relative to the resource folder)";
    if (name.back() == '/') return "the name ends with '/'";
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '/') {
            // Reading i - 1 is in range, since a '/' at index 0 was already rejected.
            if (name[i - 1] == '/') return "the name has an empty segment ('//')";
            continue;
        }
        // Only picks a clearer message: a lone dot, as in "a.b", falls through and is reported as
        // '.' at 1.
        if (c == '.' && name.find("..") != std::string_view::npos) return "the name contains '..'";
        if (!IsNameCharacter(c))
            return "the name contains " + Describe(c) + " at " + std::to_string(i) +
                   " (only letters, digits, '_', '-' and '/' between segments)";
    }
    return {};
}

void ResourceName::Check(std::string_view name) {
    std::string problem = Problem(name);
    if (!problem.empty()) throw ResourceError(std::string(name), problem);
}

}  // namespace engine
