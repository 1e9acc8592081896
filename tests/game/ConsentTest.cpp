// The first start: the consent popup, its links, agreeing through its button (consent stored at
// once, start screen and loading popup), refusing, and the loading popup until the sign-in ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/app/GameServicesGlue.h"
#include "engine/ui/Text.h"
#include "game/ui/IngameScreen.h"
#include "platform/PlatformServices.h"
#include "platform/RecordingBrowser.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

using game::LoadingPopup;
using game::PrivacyPolicyPopup;

// Gives the tests two ways to see what the game did outside its own objects: the session file as
// it stands on disk, and the list of pages handed to the browser.
class ConsentTest : public IngameFlowFixture {
protected:
    PrivacyPolicyPopup& Consent() { return Popup<PrivacyPolicyPopup>(); }
    // Reads the file afresh on each call, so a call after a button press sees what that press
    // wrote. A file that can't be opened gives an empty string, in which a search finds nothing.
    std::string StoredSession() const {
        std::ifstream in(game->dataDirectory() / "playerSession.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The headless browser keeps the addresses it is given, and the cast gets at that list. The
    // check is an EXPECT because gtest's ASSERT macros need a function that returns void; a failed
    // cast therefore goes on to the empty list.
    const std::vector<std::string>& Opened() const {
        auto* browser = dynamic_cast<platform::RecordingBrowser*>(game::GameServicesGlue::services()->browser.get());
        EXPECT_NE(browser, nullptr) << "headless runs record the pages they open";
        // Static, because the function returns a reference and a local vector would be gone by
        // then.
        static const std::vector<std::string> none;
        return browser ? browser->opened() : none;
    }
};

TEST_F(ConsentTest, AFirstStartAsksForConsentAndAgreeingStoresItAtOnce) {
    Boot();
    ASSERT_TRUE(Popups().IsShown<PrivacyPolicyPopup>());
    EXPECT_FALSE(Screens().IsShown<game::StartScreen>());
    ASSERT_TRUE(PressControl(Consent(), "AgreeButton"));
    EXPECT_FALSE(Popups().IsShown<PrivacyPolicyPopup>());
    EXPECT_TRUE(Screens().IsShown<game::StartScreen>());
    // Matches the text of the file exactly, without spaces round the colon, so a change to how the
    // session is written out shows up here too.
    EXPECT_NE(StoredSession().find("\"privacyPolicyAgreed\":true"), std::string::npos) << StoredSession();
    EXPECT_TRUE(game->Until([] { return !Popups().IsShown<LoadingPopup>(); }, 5.0)) << "the sign-in result hides it";
}

TEST_F(ConsentTest, AfterConsentTheFirstLevelButtonStartsTheLevel) {
    Boot();
    ASSERT_TRUE(PressControl(Consent(), "AgreeButton"));
    ASSERT_TRUE(game->Until([] { return !Popups().IsShown<LoadingPopup>(); }, 5.0));
    game->Seconds(1.0);  // the level buttons bounce in
    engine::GameObject* button = game->FindWithTag("LevelButton");
    // An ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(button, nullptr);
    // Presses a point on the screen instead of calling a handler, so the button must really lie
    // where its bounds say.
    game->Press(button->GetComponent<engine::RectTransform>()->WorldBounds().center());
    game->Frames(3);
    EXPECT_TRUE(Screens().IsShown<game::IngameScreen>());
    EXPECT_FALSE(Screens().IsShown<game::StartScreen>());
}

TEST_F(ConsentTest, ThePolicyAndTermsLinksOpenTheShippedPagesSayInAndKeepThePopup) {
    Boot();
    struct Case {
        const char* button;
        const char* page;
        const char* feedback;
    };
    // Raised before each comparison, so the list must hold 1 page after the first press and 2
    // after the second: each press opens exactly one.
    int opened = 0;
    for (const Case& c : {Case{"PrivacyPolicyButton", "/Legal/privacy_policy.html", "The privacy policy is open in your browser."},
                          Case{"TermsButton", "/Legal/terms_and_conditions.html", "The terms of use are open in your browser."}}) {
        ASSERT_TRUE(PressControl(Consent(), c.button)) << c.button;
        ASSERT_EQ(static_cast<int>(Opened().size()), ++opened) << c.button;
        // Compares just the scheme and the end of the address, which leaves the folder in between
        // free to differ from one machine to the next.
        EXPECT_TRUE(Opened().back().starts_with("file:///")) << Opened().back();
        EXPECT_TRUE(Opened().back().ends_with(c.page)) << Opened().back();
        EXPECT_EQ(Consent().linkFeedback->text, c.feedback);
        EXPECT_TRUE(Popups().IsShown<PrivacyPolicyPopup>());
    }
}

TEST_F(ConsentTest, RefusingQuitsWithoutConsentAndTheNextStartAsksAgain) {
    Boot();
    ASSERT_TRUE(PressControl(Consent(), "RefuseButton"));
    EXPECT_TRUE(game->runner().engine().quitRequested());
    EXPECT_EQ(StoredSession().find("\"privacyPolicyAgreed\":true"), std::string::npos);
    // Copied while the game still exists, because StoredSession asks it for the data directory.
    // The second Boot gets this text as its session.
    const std::string stored = StoredSession();
    // Ends the first run before the second one starts, so that nothing but the stored text passes
    // between them.
    game.reset();
    Boot(stored);
    EXPECT_TRUE(Popups().IsShown<PrivacyPolicyPopup>());
}

TEST_F(ConsentTest, WithConsentTheStartGoesThroughTheLoadingPopupToTheStartScreen) {
    Boot(AgreedSession(0));
    EXPECT_FALSE(Popups().IsShown<PrivacyPolicyPopup>());
    EXPECT_TRUE(Screens().IsShown<game::StartScreen>());
    EXPECT_TRUE(game->Until([] { return !Popups().IsShown<LoadingPopup>(); }, 5.0));
}

TEST_F(ConsentTest, TheBackKeyDoesNotReachTheConsentOrLoadingPopup) {
    Boot();
    BackKey();
    EXPECT_TRUE(Popups().IsShown<PrivacyPolicyPopup>());
    EXPECT_FALSE(game->runner().engine().quitRequested());
}

TEST_F(ConsentTest, TheLoadingPopupHidesAtTheNextSignInResultAndShowingTwiceWaitsOnce) {
    BootToStartScreen(0);
    auto& loading = Popup<LoadingPopup>();
    // Counted once the game has booted, since other parts may listen as well; the test compares
    // only against this number.
    const int listeners = game::App::playerLoggedIn.listenerCount();
    loading.Show();
    // Asks for a second wait while the first is pending. The listener count must rise by one, not
    // two.
    loading.OnButtonClicked();
    EXPECT_EQ(game::App::playerLoggedIn.listenerCount(), listeners + 1);
    // Signing out is a sign-in result too: it hides the popup and also takes its listener off the
    // playerLoggedIn event.
    game::App::playerLoggedOut.Invoke();
    EXPECT_FALSE(Popups().IsShown<LoadingPopup>());
    EXPECT_EQ(game::App::playerLoggedIn.listenerCount(), listeners);
}

TEST_F(ConsentTest, TheLoadingPopupNeverFlashesItsPictureAndKeepsItUpLongEnoughToRead) {
    BootToStartScreen(0);
    auto& loading = Popup<LoadingPopup>();
    // A quick sign-in result: the popup goes before its picture has appeared.
    loading.Show();
    // Halfway to the reveal time the popup counts as shown although its picture doesn't, so the
    // two states are checked separately.
    game->Seconds(LoadingPopup::kRevealSeconds / 2);
    EXPECT_TRUE(Popups().IsShown<LoadingPopup>());
    EXPECT_FALSE(loading.pictureShown());
    game::App::playerLoggedIn.Invoke();
    EXPECT_FALSE(Popups().IsShown<LoadingPopup>());

    // A slow one: the picture appears, and a result soon after leaves it up for its minimum.
    loading.Show();
    // The extra 0.1 carries the wait safely past the moment of the reveal.
    game->Seconds(LoadingPopup::kRevealSeconds + 0.1);
    ASSERT_TRUE(loading.pictureShown());
    game::App::playerLoggedOut.Invoke();
    // Half the minimum after the result the picture is still up. The next wait brings the total to
    // one and a half times the minimum, by which time the popup must have gone.
    game->Seconds(LoadingPopup::kMinimumVisibleSeconds / 2);
    EXPECT_TRUE(loading.pictureShown());
    game->Seconds(LoadingPopup::kMinimumVisibleSeconds);
    EXPECT_FALSE(Popups().IsShown<LoadingPopup>());
    EXPECT_FALSE(loading.pictureShown());

    // The button: pressed while the popup lingers, it waits for the next result again.
    loading.Show();
    game->Seconds(LoadingPopup::kRevealSeconds + 0.1);
    game::App::playerLoggedOut.Invoke();
    // The press has to cancel the hiding that the last result left pending. Otherwise the popup
    // would vanish during the following wait, which is longer than the minimum.
    ASSERT_TRUE(PressControl(loading, "LoadingButton"));
    game->Seconds(LoadingPopup::kMinimumVisibleSeconds * 1.5);
    EXPECT_TRUE(loading.pictureShown()) << "shown again until the next sign-in result";
    game::App::playerLoggedIn.Invoke();
    EXPECT_FALSE(Popups().IsShown<LoadingPopup>()) << "up long enough already: it goes at once";
}

}  // namespace
}  // namespace game_test
