/*
 * Chooses between a file among the resources and a configured address, hands the choice to the
 * platform's browser, and turns the outcome into a sentence for the player.
 */
#include "game/ui/LegalPages.h"

#include "engine/resources/Resources.h"
#include "game/app/GameServicesGlue.h"
#include "platform/PlatformServices.h"

namespace game {

std::string LegalPages::Open(Page page, const std::string& configuredAddress) {
    const bool policy = page == Page::PrivacyPolicy;
    // The verb is part of the title because one name is singular and the other plural.
    const std::string title = policy ? "privacy policy is" : "terms of use are";
    const char* resource = policy ? kPrivacyPolicyResource : kTermsResource;
    platform::PlatformServices* services = GameServicesGlue::services();
    platform::Browser* browser = services ? services->browser.get() : nullptr;
    if (engine::Resources::Exists(resource, kExtension)) {
        const std::filesystem::path file = engine::Resources::ResolvePath(resource, kExtension);
        // A file the browser refuses does not lead on to the web address; the player gets the
        // file's path instead, as also happens when there is no browser service.
        if (browser && browser->OpenFile(file)) return "The " + title + " open in your browser.";
        return "No browser opened it: the " + title + " in " + file.string();
    }
    if (browser && browser->Open(configuredAddress)) return "The " + title + " open in your browser.";
    return "No browser opened it: the " + title + " at " + configuredAddress;
}

}  // namespace game
