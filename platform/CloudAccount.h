#pragma once
#include <filesystem>
#include <string>

namespace platform {

/// The game-services account kept in `<cloud>/account.json`:
/// `{"userName": "Player", "signedIn": true}` for a fresh cloud directory, where "signedIn" means
/// that a silent sign-in will succeed.
class CloudAccount {
public:
    static constexpr const char* kDefaultUserName = "Player";

    /// `freshUserName` names the account when the directory has none yet; an empty or unsafe name
    /// gives "Player".
    CloudAccount(std::filesystem::path cloudDir, std::string freshUserName);

    struct State {
        std::string userName;
        bool signedIn = true;
    };

    /// The stored account, or a fresh one when there is none or it is corrupt.
    State Read() const;
    /// Creates the file when it does not exist yet; false when it cannot be written.
    bool EnsureExists() const;
    bool Write(const State& state) const;
    std::filesystem::path Path() const { return _cloudDir / "account.json"; }

private:
    State Fresh() const;

    std::filesystem::path _cloudDir;
    std::string _freshUserName;
};

}  // namespace platform
