#pragma once
#include <string>

namespace game {

/// The privacy policy and the terms of use. Both ship with the game ("Legal/privacy_policy.html" and
/// "Legal/terms_and_conditions.html" among the resources) and open from that copy, so that they read
/// the same with or without network; the configured web address is opened only when the copy is
/// missing. Each opening answers with a line for the player.
class LegalPages {
public:
    enum class Page { PrivacyPolicy, Terms };

    static constexpr const char* kPrivacyPolicyResource = "Legal/privacy_policy";
    static constexpr const char* kTermsResource = "Legal/terms_and_conditions";
    static constexpr const char* kExtension = ".html";

    /// Opens `page` in the system browser; returns what the player is told: that it is open, or
    /// where to read it when no browser took it.
    static std::string Open(Page page, const std::string& configuredAddress);
};

}  // namespace game
