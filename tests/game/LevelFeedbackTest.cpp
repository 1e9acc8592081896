// What a player hears and sees at the level's moments: the result sounds, one chime per star as
// the win popup's bar fills, a click for every button press, and star marks that never show more
// stars than the result earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/AudioBackend.h"
#include "game/ui/FailPopup.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PausePopup.h"
#include "game/ui/WinPopup.h"
#include "game/ui/WinPopupView.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

/// Plays nothing and keeps the name of every clip started, in order.
class RecordingAudio : public engine::NullAudioBackend {
public:
    std::vector<std::string> started;
    Voice Start(const std::string& clip, float volume, bool loop) override {
        if (!loop) started.push_back(clip);
        return NullAudioBackend::Start(clip, volume, loop);
    }
};

class LevelFeedbackTest : public IngameFlowFixture {
protected:
    void SetUp() override { engine::AudioBackend::Install(&audio); }
    void TearDown() override {
        IngameFlowFixture::TearDown();
        engine::AudioBackend::Install(nullptr);
    }
    /// Sounds started from now on.
    void Listen() { audio.started.clear(); }

    RecordingAudio audio;
};

// Sound clips are named "Sounds/<name>.wav" or by their names alone, as the backend is handed them.
bool Names(const std::string& clip, const std::string& name) {
    return clip == name || clip.find("/" + name + ".") != std::string::npos;
}

int Heard(const RecordingAudio& audio, const std::string& name) {
    return static_cast<int>(std::count_if(audio.started.begin(), audio.started.end(),
                                          [&](const std::string& clip) { return Names(clip, name); }));
}

TEST_F(LevelFeedbackTest, AWinSoundsOnceAndEachEarnedStarChimesAsTheBarPassesIt) {
    struct Case {
        float share;  // of the maximum score
        int stars;
    };
    for (const Case& c : {Case{1.0f, 3}, Case{0.4f, 1}}) {
        SCOPED_TRACE(c.stars);
        BootToStartScreen(0);
        StartLevel(0, 1);
        Listen();
        EndWithScore(Level().maxScore * c.share);
        ASSERT_TRUE(Popups().IsShown<game::WinPopup>());
        EXPECT_EQ(Heard(audio, "levelWin"), 1);
        EXPECT_EQ(Heard(audio, "starChime"), 0) << "no star before the bar starts filling";
        game->Seconds(3.6);
        EXPECT_EQ(Heard(audio, "starChime"), c.stars);
        EXPECT_EQ(Heard(audio, "levelFail"), 0);
        game.reset();
    }
}

TEST_F(LevelFeedbackTest, AOneStarWinNeverShowsMoreThanOneLitStar) {
    BootToStartScreen(0);
    StartLevel(0, 1);
    EndWithScore(Level().maxScore * 0.4f);
    auto* marks = Popup<game::WinPopup>().scoreSlider->gameObject()->GetComponent<game::BarStarMarks>();
    ASSERT_NE(marks, nullptr);
    int most = 0;
    for (int frame = 0; frame < 220; ++frame) {
        game->Frames(1);
        most = std::max(most, marks->litCount());
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(marks->litCount(), 1);
}

TEST_F(LevelFeedbackTest, AFailSoundsOnceWhenItsPopupOpens) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    Listen();
    EndWithScore(0.0f);
    ASSERT_TRUE(Popups().IsShown<game::FailPopup>());
    EXPECT_EQ(Heard(audio, "levelFail"), 1);
    EXPECT_EQ(Heard(audio, "levelWin"), 0);
}

TEST_F(LevelFeedbackTest, EveryButtonPressClicksAndATapOnTheSceneDoesNot) {
    BootToStartScreen(0);
    StartLevel(0, 0);
    Listen();
    game->PressOutsideControls();
    game->Frames(2);
    EXPECT_EQ(Heard(audio, "uiClick"), 0) << "a drop is no button";
    ASSERT_TRUE(PressControl(Screen<game::IngameScreen>(), "PauseButton"));
    ASSERT_TRUE(Popups().IsShown<game::PausePopup>());
    EXPECT_EQ(Heard(audio, "uiClick"), 1);
}

}  // namespace
}  // namespace game_test
