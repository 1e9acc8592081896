// The settings popup over the start screen: the sign-in captions on every path, the sound switch
// shared with the pause popup, the web pages and the close button.
#include <filesystem>

#include "engine/ui/Text.h"
#include "game/app/GameServicesGlue.h"
#include "game/level/SoundManager.h"
#include "game/ui/PausePopup.h"
#include "game/ui/SettingsPopup.h"
#include "platform/PlatformServices.h"
#include "platform/RecordingBrowser.h"
#include "tests/game/StartScreenFixture.h"

namespace menu_test {
namespace {

// Works the popup the way a player does, by pressing objects by name, and reads the captions back
// from the scene. A caption is therefore checked as it stands on the label, not as the popup's
// code meant to set it.
class SettingsPopupTest : public MenuFixture {
protected:
    // A failed ASSERT in here ends only this helper. The calling test carries on, so its next
    // lookups may then run without the popup.
    void OpenSettings() {
        PressNamed("SettingsButton");
        ASSERT_TRUE(Popups()->IsShown<game::SettingsPopup>());
        game->Frames(30);
    }
    // Looks the label up again on each call and returns a copy of its text, so a result is the
    // caption at that moment. The object has to be in the scene, because the result of Find is
    // used unchecked.
    static std::string Login() { return engine::GameObject::Find("LoginButton")->GetComponentInChildren<engine::Text>()->text; }
    static std::string Status() { return engine::GameObject::Find("AuthStatus")->GetComponent<engine::Text>()->text; }
    static std::string UserLine() {
        return "Logged in as: " + game::GameServicesGlue::gameServices()->UserName();
    }
};

TEST_F(SettingsPopupTest, SignInAndOutCaptionsOnEveryPath) {
    Boot({{1, {}}});
    ASSERT_TRUE(game::App::IsSignedIn()) << "the local account signs in silently at start-up";
    OpenSettings();
    EXPECT_EQ(Login(), "log out");
    EXPECT_EQ(Status(), UserLine());

    PressNamed("LoginButton");
    EXPECT_FALSE(game::App::IsSignedIn());
    EXPECT_EQ(Login(), "Log in");
    EXPECT_EQ(Status(), "Log in to access Google Play Games!");

    PressNamed("CloseButton");
    EXPECT_FALSE(Popups()->IsShown<game::SettingsPopup>());
    EXPECT_TRUE(StartShown());
    // The wording depends on the path as well as on the state: logging out in the open popup gives
    // "Log in", while opening it signed out gives "log in". The comparisons are exact, so letter
    // case matters.
    OpenSettings();
    EXPECT_EQ(Login(), "log in");
    EXPECT_EQ(Status(), "Log in to acces Google Play Services!");

    PressNamed("LoginButton");
    // Signing in may take several frames after the press, so the game runs until the flag turns
    // true or the limit is reached.
    ASSERT_TRUE(game->Until([] { return game::App::IsSignedIn(); }, 2.0));
    game->Frames(1);
    EXPECT_EQ(Login(), "Log out");
    EXPECT_EQ(Status(), UserLine());
    // With an empty user name the check above would still pass on the bare prefix; this one rules
    // that out.
    EXPECT_NE(UserLine(), "Logged in as: ");

    // Calling the callback directly reaches the failure captions without a service that fails.
    Popups()->Find<game::SettingsPopup>()->SignInCallback(false);
    EXPECT_EQ(Login(), "Log in");
    EXPECT_EQ(Status(), "Log in failed, please try again later!");
}

TEST_F(SettingsPopupTest, TheSoundSwitchMatchesAfterTogglingInThePausePopup) {
    Boot({{1, {}}});
    OpenSettings();
    // This pointer is used again after the popup has been closed and reopened, so the test relies
    // on the same popup object living through both.
    auto* settings = Popups()->Find<game::SettingsPopup>();
    PressNamed("SoundButton");
    EXPECT_FALSE(game::App::soundManager->canPlay);
    EXPECT_EQ(settings->soundToggle->sprite, settings->offSprite);
    PressNamed("CloseButton");
    // The pause popup toggles it back; the settings popup shows that when it opens again.
    Popups()->Find<game::PausePopup>()->ChangeSoundSettings();
    EXPECT_TRUE(game::App::soundManager->canPlay);
    OpenSettings();
    EXPECT_EQ(settings->soundToggle->sprite, settings->onSprite);
}

TEST_F(SettingsPopupTest, ThePrivacyAndTermsButtonsOpenTheShippedPages) {
    Boot({{1, {}}});
    OpenSettings();
    auto* browser = dynamic_cast<platform::RecordingBrowser*>(game::GameServicesGlue::services()->browser.get());
    ASSERT_NE(browser, nullptr) << "headless, the browser records";
    PressNamed("PrivacyButton");
    EXPECT_EQ(Popups()->Find<game::SettingsPopup>()->linkFeedback->text, "The privacy policy is open in your browser.");
    PressNamed("TermsButton");
    // Stops the test before the indexing below if a press recorded no page or more than one.
    ASSERT_EQ(browser->opened().size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(browser->opened()[0].rfind("file:///", 0), 0u);
    EXPECT_TRUE(browser->opened()[0].ends_with("/Legal/privacy_policy.html")) << browser->opened()[0];
    EXPECT_TRUE(browser->opened()[1].ends_with("/Legal/terms_and_conditions.html")) << browser->opened()[1];
    for (const std::string& page : browser->opened()) {
        const std::string path = page.substr(std::string("file://").size());
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "the page ships with the game: " << path;
    }
}

TEST_F(SettingsPopupTest, TapsOnTheStartScreenBehindThePopupDoNothing) {
    Boot({{4, {}}});
    OpenSettings();
    engine::GameObject* entry = engine::GameObject::Find("WorldEntry");
    // Presses the place on the screen where the entry lies, so the popup over it has the chance to
    // take the tap.
    game->Press(PlaceOf(*entry));
    game->Frames(2);
    EXPECT_TRUE(StartShown());
    EXPECT_TRUE(Popups()->IsShown<game::SettingsPopup>());
}

}  // namespace
}  // namespace menu_test
