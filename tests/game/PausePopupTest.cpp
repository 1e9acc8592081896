// The pause popup over a level: time stands still, and every way out clears the pause and gives
// time back as it was.
#include "engine/core/Time.h"
#include "engine/window/LogConsole.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PausePopup.h"
#include "tests/game/StartScreenFixture.h"

namespace menu_test {
namespace {

enum class Way { ResumeButton, BackKey, Restart, Home };

// The timeScale is the speed in force before the pause, which leaving the popup must bring back;
// what becomes the end of the test's name.
struct PauseCase {
    const char* what;
    Way way;
    float timeScale;
};

class PausePopupTest : public MenuFixture, public ::testing::WithParamInterface<PauseCase> {
protected:
    /// Starts level 1 of world 0 from its button and opens the pause popup as the in-game screen does.
    void PlayAndPause(float timeScale) {
        Boot({{2, {}}});
        PressLevel(0);
        ASSERT_TRUE(Screens()->IsShown<game::IngameScreen>());
        // The speed is set before the popup opens, since opening it stops time and the popup has
        // to give this value back.
        engine::Time::SetTimeScale(timeScale);
        game->Frames(5);
        // Without a pause button in the scene, the two calls in the else branch do its work: show
        // the popup and hide the in-game screen.
        if (engine::GameObject* button = engine::GameObject::Find("PauseButton")) {
            game->Press(PlaceOf(*button));
            game->Frames(2);
        } else {
            Popups()->Show<game::PausePopup>();
            Screens()->Hide<game::IngameScreen>();
        }
        ASSERT_TRUE(Popups()->IsShown<game::PausePopup>());
        game->Frames(30);  // the staged buttons have popped in, on unscaled time
    }
};

TEST_P(PausePopupTest, StopsTimeAndEveryWayOutRestoresIt) {
    const PauseCase& c = GetParam();
    PlayAndPause(c.timeScale);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(game->level()->pause);
    // Game time is compared exactly over ten frames, which holds because a scale of 0 adds nothing
    // to it.
    const double gameTime = engine::Time::time();
    game->Frames(10);
    EXPECT_EQ(engine::Time::time(), gameTime);
    switch (c.way) {
        case Way::ResumeButton: PressNamed("ResumeButton"); break;
        case Way::BackKey:
            BackKey();
            break;
        case Way::Restart: PressNamed("RestartButton"); break;
        case Way::Home: PressNamed("HomeButton"); break;
    }
    EXPECT_FALSE(Popups()->IsShown<game::PausePopup>());
    EXPECT_FALSE(game->level()->pause);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
    // Resume, back key and restart lead back to the in-game screen; only Home leads to the start
    // screen.
    EXPECT_EQ(Screens()->IsShown<game::IngameScreen>(), c.way != Way::Home);
    EXPECT_EQ(StartShown(), c.way == Way::Home);
    if (c.way == Way::Home) {
        // The level buttons are counted one frame after the start screen is shown, not at once.
        game->Frames(1);
        EXPECT_EQ(LevelButtons().size(), size_t(kLevelsPerWorld)) << "the grid is back";
    }
}

// The half-speed rows tell a restored speed from one simply set to 1. GoogleTest puts the names
// from the last argument into the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, PausePopupTest,
                         ::testing::Values(PauseCase{"resume", Way::ResumeButton, 1.0f},
                                           PauseCase{"back_key", Way::BackKey, 1.0f},
                                           PauseCase{"restart", Way::Restart, 1.0f},
                                           PauseCase{"home", Way::Home, 1.0f},
                                           PauseCase{"resume_half_speed", Way::ResumeButton, 0.5f},
                                           PauseCase{"back_key_half_speed", Way::BackKey, 0.5f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MenuFixture, TheSoundSwitchPictureFollowsTheSound) {
    Boot({{1, {}}});
    PressLevel(0);
    Popups()->Show<game::PausePopup>();
    game->Frames(30);
    auto* pause = Popups()->Find<game::PausePopup>();
    // The picture checks below start from sound switched on, so the test stops here if it is off.
    // Two presses then check both directions of the switch and end where they began.
    ASSERT_TRUE(game::App::soundManager->canPlay);
    EXPECT_EQ(pause->soundToggle->sprite, pause->onSprite);
    PressNamed("SoundButton");
    EXPECT_FALSE(game::App::soundManager->canPlay);
    EXPECT_EQ(pause->soundToggle->sprite, pause->offSprite);
    PressNamed("SoundButton");
    EXPECT_TRUE(game::App::soundManager->canPlay);
    EXPECT_EQ(pause->soundToggle->sprite, pause->onSprite);
}

TEST_F(MenuFixture, TheConsoleButtonShowsAndHidesTheLogConsole) {
    Boot({{1, {}}});
    PressLevel(0);
    Popups()->Show<game::PausePopup>();
    game->Frames(30);
    // The pointer is taken from the registry and checked before use, because a failed lookup would
    // otherwise crash the test.
    engine::GameObject* console = game::App::_inGameConsole.Get();
    ASSERT_NE(console, nullptr) << "the bootstrap scene gives the game a console";
    ASSERT_NE(console->GetComponent<engine::LogConsole>(), nullptr);
    // The console exists from the start but is inactive; the button changes only its active state,
    // so the same object is checked after each press.
    EXPECT_FALSE(console->activeSelf());
    PressNamed("ConsoleButton");
    EXPECT_TRUE(console->activeSelf());
    // The popup has to remain shown, since its own button is pressed again to hide the console.
    EXPECT_TRUE(Popups()->IsShown<game::PausePopup>()) << "the popup stays under the console";
    PressNamed("ConsoleButton");
    EXPECT_FALSE(console->activeSelf());
}

}  // namespace
}  // namespace menu_test
