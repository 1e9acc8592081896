// The game-complete popup: reached from the last level of the last world through the win popup,
// it empties the level scene; the store link; the back key returns to the start screen once.
#include <gtest/gtest.h>

#include "game/app/GameServicesGlue.h"
#include "game/definitions/Definitions.h"
#include "game/level/ShipBehavior.h"
#include "game/ui/GameWinPopup.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/WinPopup.h"
#include "platform/PlatformServices.h"
#include "platform/RecordingBrowser.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

using game::GameWinPopup;

class GameWinPopupTest : public IngameFlowFixture {
protected:
    /// Wins the last level of the last world and presses the win popup's next-level button.
    void FinishTheGame() {
        BootToStartScreen(0);
        const auto& worlds = game::App::definitions->worldDefinitions.worldDefinitions;
        // The table is keyed by world index, so the size less one is the last world as long as the
        // keys run from 0 without a gap: five worlds give 4.
        const int world = static_cast<int>(worlds.size()) - 1;
        StartLevel(world, static_cast<int>(worlds.at(world).levels.size()) - 1);
        EndWithScore(Level().maxScore);
        // The win popup must be up before its button can be looked up and pressed, so game time
        // has to pass after the end of the attempt.
        game->Seconds(2.0);
        ASSERT_TRUE(PressControl(Popup<game::WinPopup>(), "NextLevelButton"));
        ASSERT_TRUE(Popups().IsShown<GameWinPopup>());
        game->Seconds(2.0);
    }
};

TEST_F(GameWinPopupTest, TheLastLevelLeadsToTheGameCompletePopupOverAnEmptyScene) {
    FinishTheGame();
    EXPECT_FALSE(Popups().IsShown<game::WinPopup>());
    EXPECT_FALSE(Screens().IsShown<game::IngameScreen>());
    EXPECT_FALSE(Level().actualShip) << "no ship";
    EXPECT_EQ(Level().cargoStack.size(), 0u) << "no cargo";
}

TEST_F(GameWinPopupTest, TheStoreButtonOpensTheStorePage) {
    FinishTheGame();
    ASSERT_TRUE(PressControl(Popup<GameWinPopup>(), "StoreButton"));
    // The cast yields null if the service is another kind of browser, which the next check turns
    // into a clear failure.
    auto* browser = dynamic_cast<platform::RecordingBrowser*>(game::GameServicesGlue::services()->browser.get());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->opened().size(), 1u);
    EXPECT_EQ(browser->opened()[0], Popup<GameWinPopup>().storeUrl);
    // Two empty strings would pass the comparison above, so the address must also be shown to hold
    // something.
    EXPECT_FALSE(Popup<GameWinPopup>().storeUrl.empty());
    EXPECT_TRUE(Popups().IsShown<GameWinPopup>());
}

TEST_F(GameWinPopupTest, TheBackKeyOpensTheStartScreenAndRaisesTheSwapOnce) {
    struct Case {
        bool backKey;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.backKey);
        FinishTheGame();
        int swaps = 0;
        // Subscribed after the game is finished, so swaps raised during the boot and the level are
        // not counted.
        Screens().startScreenSwap.Add([&] { ++swaps; });
        if (c.backKey) {
            BackKey();
        } else {
            ASSERT_TRUE(PressControl(Popup<GameWinPopup>(), "HomeButton"));
        }
        EXPECT_FALSE(Popups().IsShown<GameWinPopup>());
        EXPECT_TRUE(Screens().IsShown<game::StartScreen>());
        EXPECT_EQ(swaps, 1);
        // The press that closes the popup must not also act as a quit on the start screen it
        // opens.
        EXPECT_FALSE(game->runner().engine().quitRequested());
        // Ends the game while `swaps` is still alive, since the listener holds a reference to it.
        // The next case then boots afresh.
        game.reset();
    }
}

TEST_F(GameWinPopupTest, ShowingTwiceSubscribesTheBackKeyOnce) {
    FinishTheGame();
    // Taken with the popup already up, so the second Show must leave the number unchanged.
    const int listeners = game::App::OnEscape.listenerCount();
    Popups().Show<GameWinPopup>();
    EXPECT_EQ(game::App::OnEscape.listenerCount(), listeners);
}

}  // namespace
}  // namespace game_test
