/*
 * Keeps the account as a small JSON object, read from disk on every Read and never cached here.
 * Fresh supplies both the content EnsureExists writes for a new directory and the fallback for
 * each field Read cannot use. The constructor settles the fresh name once, so Fresh always has a
 * valid one or the default.
 */
#include "platform/CloudAccount.h"

#include "engine/core/Log.h"
#include "platform/JsonStore.h"
#include "platform/SafeName.h"

namespace platform {

CloudAccount::CloudAccount(std::filesystem::path cloudDir, std::string freshUserName)
    : _cloudDir(std::move(cloudDir)), _freshUserName(std::move(freshUserName)) {
    if (_freshUserName.empty()) {
        _freshUserName = kDefaultUserName;
    } else if (!SafeName::IsUserName(_freshUserName)) {
        engine::Log::Warning("The game-services user name is not a valid name; the account is named \"Player\".");
        _freshUserName = kDefaultUserName;
    }
}

CloudAccount::State CloudAccount::Fresh() const { return {_freshUserName, true}; }

CloudAccount::State CloudAccount::Read() const {
    const auto document = JsonStore::ReadObject(Path(), "game-services account");
    // Starting from the fresh account lets each field fall back alone: a file with a bad userName
    // but "signedIn": false still reads as signed out.
    State state = Fresh();
    const auto name = document.find("userName");
    if (name != document.end() && name->is_string() && SafeName::IsUserName(name->get_ref<const std::string&>()))
        state.userName = name->get<std::string>();
    const auto signedIn = document.find("signedIn");
    if (signedIn != document.end() && signedIn->is_boolean()) state.signedIn = signedIn->get<bool>();
    return state;
}

bool CloudAccount::EnsureExists() const {
    std::error_code code;
    // Only existence is tested, not content, so an existing account is never overwritten here.
    if (std::filesystem::exists(Path(), code)) return true;
    return Write(Fresh());
}

bool CloudAccount::Write(const State& state) const {
    nlohmann::ordered_json document;
    document["userName"] = state.userName;
    document["signedIn"] = state.signedIn;
    return JsonStore::WriteObject(Path(), document, "game-services account");
}

}  // namespace platform
