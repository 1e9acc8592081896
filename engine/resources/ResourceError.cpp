/*
 * Turns a resource name and a problem into one escaped exception message, and stores the name
 * itself unescaped.
 */
#include "engine/resources/ResourceError.h"

namespace engine {

ResourceError::ResourceError(const std::string& resourceName, const std::string& problem)
    : std::runtime_error("resource '" + Printable(resourceName) + "': " + Printable(problem)),
      _resourceName(resourceName) {}

std::string ResourceError::Printable(std::string_view text) {
    static const char* digits = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (char c : text) {
        // Without the unsigned cast, a byte such as 0xC3 could be negative and index outside the
        // digits; as unsigned it becomes \xc3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            printable += c;
        } else {
            printable += "\\x";
            printable += digits[byte >> 4];
            printable += digits[byte & 0xF];
        }
    }
    return printable;
}

}  // namespace engine
