/*
 * Checks or builds an address and then hands it to Launch, which a derived class supplies. Open
 * takes web addresses and admits them through IsWebAddress. OpenFile takes local files and gets
 * their address from AddressOfFile, so a derived class can map a file differently or refuse it.
 * Both report failure by a log line and a false result.
 */
#include "platform/Browser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

namespace platform {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // std::equal reads as many characters of text as prefix has, so a shorter text must be turned
    // away first.
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool Browser::IsWebAddress(std::string_view address) {
    if (address.size() > 2048) return false;
    const bool printable = std::all_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison; as
        // unsigned they pass, so UTF-8 text is accepted.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7f;
    });
    if (!printable) return false;
    size_t hostStart = 0;
    if (StartsWithIgnoringCase(address, "https://"))
        hostStart = 8;
    else if (StartsWithIgnoringCase(address, "http://"))
        hostStart = 7;
    else
        return false;
    const std::string_view rest = address.substr(hostStart);
    // The host ends at the first slash, question mark or hash: "host/x?y" gives "host". With none
    // of them find_first_of returns npos and substr takes the whole rest.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A leading '@' or ':' means that user info or a port begins where the host name should be.
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool Browser::Open(std::string_view address) {
    if (!IsWebAddress(address)) {
        engine::Log::Warning("Browser: refused to open an address that is not an http or https address.");
        return false;
    }
    if (Launch(address)) return true;
    engine::Log::Warning("Browser: the web address could not be opened.");
    return false;
}

std::string Browser::FileAddress(const std::filesystem::path& file) {
    // The path is made absolute and its "." and ".." parts are folded first, so the address does
    // not depend on the working directory.
    return "file://" + EncodedPath(std::filesystem::absolute(file).lexically_normal().string());
}

std::string Browser::EncodedPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("-._~/", c)) {
            address += c;
        } else {
            // One byte becomes three characters, high half first: a space, 0x20, gives "%20". A
            // multi-byte UTF-8 character gives one such group per byte.
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 15];
        }
    }
    return address;
}

std::optional<std::string> Browser::RelativeAddress(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path inside = std::filesystem::absolute(file).lexically_normal().lexically_relative(
        std::filesystem::absolute(folder).lexically_normal());
    // The relative path is empty when none can be formed, starts with ".." when the file lies
    // outside the folder, and is "." when it is the folder itself.
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") return std::nullopt;
    return EncodedPath(inside.generic_string());
}

bool Browser::OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    // With the error_code overload a failed lookup gives false instead of throwing, so it is
    // handled like a missing file.
    if (!std::filesystem::is_regular_file(file, error)) {
        engine::Log::Warning("Browser: there is no file " + file.string() + " to open.");
        return false;
    }
    const std::optional<std::string> address = AddressOfFile(file);
    if (!address) {
        engine::Log::Warning("Browser: " + file.string() + " cannot be shown in this browser.");
        return false;
    }
    if (Launch(*address)) return true;
    engine::Log::Warning("Browser: " + file.string() + " could not be opened.");
    return false;
}

}  // namespace platform
