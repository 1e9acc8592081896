#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Opens web addresses in the system browser. Only http and https addresses are opened; anything
/// else is refused with a log line (which does not repeat the address).
class Browser {
public:
    virtual ~Browser() = default;

    /// True when the address was handed to the browser.
    bool Open(std::string_view address);
    /// Opens a file of the game's own (a shipped page) at AddressOfFile's address. Only an existing
    /// regular file is opened; true when it was handed to the browser.
    bool OpenFile(const std::filesystem::path& file);

    /// "file://" and the absolute path, every byte but letters, digits and "-._~/" percent-encoded.
    static std::string FileAddress(const std::filesystem::path& file);
    /// The path with every byte but letters, digits and "-._~/" percent-encoded.
    static std::string EncodedPath(const std::string& path);
    /// The file's path under `folder` as an encoded relative address ("Legal/privacy_policy.html"),
    /// for a page that serves the folder's files beside itself; none for a file outside the folder.
    static std::optional<std::string> RelativeAddress(const std::filesystem::path& file, const std::filesystem::path& folder);

    /// An absolute http or https address with a host, at most 2048 bytes, without spaces or control
    /// characters.
    static bool IsWebAddress(std::string_view address);

protected:
    /// Hands a checked address to the browser.
    virtual bool Launch(std::string_view address) = 0;
    /// Where the browser finds an existing file of the game: FileAddress; none refuses the file.
    virtual std::optional<std::string> AddressOfFile(const std::filesystem::path& file) const { return FileAddress(file); }
};

}  // namespace platform
