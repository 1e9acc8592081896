// The level buttons of the start screen's grid: starting a level, the locked and ad kinds, the
// unlock by a rewarded video (saved at once), the new-cargo marker and the pop-in.
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "game/definitions/Definitions.h"
#include "game/level/LevelManager.h"
#include "game/models/Models.h"
#include "game/services/AdManager.h"
#include "game/ui/IngameScreen.h"
#include "tests/game/StartScreenFixture.h"

namespace menu_test {
namespace {

class LevelButtonTest : public MenuFixture {
protected:
    // Reads the file on disk and not the model in memory, so it shows what was really saved. A
    // missing file gives an empty string.
    std::string StoredSession() const {
        std::ifstream file(game->dataDirectory() / "playerSession.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Must match the saved text exactly, with the same field order and no spaces. The closing
    // brace is left off, so the record may go on after "unlocked".
    static std::string LevelRecord(int world, int level, bool unlocked) {
        return "{\"worldId\":" + std::to_string(world) + ",\"levelId\":" + std::to_string(level) +
               ",\"stars\":0,\"unlocked\":" + (unlocked ? "true" : "false");
    }
};

TEST_F(LevelButtonTest, PlayedAndNextLevelsStartThemselves) {
    // With this progress, level index 1 has been played and index 3 is the next one to play.
    for (int pressed : {1, 3}) {
        Boot({{4, {3, 2, 1}}});
        PressLevel(pressed);
        EXPECT_FALSE(StartShown()) << pressed;
        EXPECT_TRUE(Screens()->IsShown<game::IngameScreen>());
        EXPECT_EQ(game->level()->currentWorld, 0);
        EXPECT_EQ(game->level()->currentLevel, pressed);
        // The buttons are looked for only after a frame has run, which gives the grid time to be
        // removed.
        game->Frames(1);
        EXPECT_TRUE(LevelButtons().empty()) << "the grid goes with the screen";
        game.reset();
    }
}

TEST_F(LevelButtonTest, ALockedLevelDoesNothing) {
    Boot({{2, {}}});
    PressLevel(5);
    EXPECT_TRUE(StartShown());
    EXPECT_EQ(LevelButtons().size(), size_t(kLevelsPerWorld));
}

struct AdCase {
    const char* what;
    std::vector<WorldProgress> worlds;
    int page;
    int level;
};
class LevelButtonAdTest : public LevelButtonTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(LevelButtonAdTest, AWatchedVideoUnlocksSavesAndStartsTheLevel) {
    const AdCase& c = GetParam();
    Boot(c.worlds);
    // The list may already stand on the wanted page. Otherwise it is dragged to the left and given
    // 30 frames to settle before the page is checked.
    if (List()->currentPage != c.page) {
        DragWorldList(-200.0f, 4);
        game->Frames(30);
    }
    ASSERT_EQ(List()->currentPage, c.page);
    game::LevelButton* button = LevelButtons().at(size_t(c.level));
    ASSERT_TRUE(button->isAdButton);
    // The record must be absent beforehand, or finding it later would not prove that the video
    // caused the save.
    EXPECT_EQ(StoredSession().find(LevelRecord(c.page, c.level, true)), std::string::npos);
    PressLevel(c.level);
    ASSERT_TRUE(game->Until([] { return !StartShown(); }, 3.0)) << "the video ends headless with 'finished'";
    EXPECT_TRUE(game::App::models->playerModel.levelUnlocked(c.page, c.level));
    EXPECT_NE(StoredSession().find(LevelRecord(c.page, c.level, true)), std::string::npos) << StoredSession();
    EXPECT_EQ(game->level()->currentWorld, c.page);
    EXPECT_EQ(game->level()->currentLevel, c.level);
    // The button's listener must be gone after use, or a later ad could unlock this level again.
    EXPECT_EQ(game::App::adManager->OnAdShown.listenerCount(), 0);
    std::vector<nlohmann::json> watched;
    std::ifstream in(game->dataDirectory() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions switched off, a line that does not parse gives a discarded value, which
        // is not an object and is skipped.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "ad_watched") watched.push_back(event["properties"]);
    }
    // Exactly one event is required, which also protects the index 0 below.
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["unlocked_world"], c.page);
    EXPECT_EQ(watched[0]["unlocked_level"], c.level);
    EXPECT_EQ(watched[0]["type"], "unlockLevel");
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelButtonAdTest,
                         ::testing::Values(AdCase{"next_in_world", {{3, {1, 1}}}, 0, 3},
                                           AdCase{"first_of_a_locked_world", {{12, {}}}, 1, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelButtonTest, TheNewCargoMarkerShowsWhereANewTypeArrives) {
    Boot({{12, {}}});
    const auto& table = game::App::definitions->worldDefinitions.nextNewCargo.at(0);
    int marked = 0;
    for (game::LevelButton* button : LevelButtons()) {
        // A distance of 1 in the table is what marks a level. The test asks for the marker there
        // and for its absence on the other buttons.
        const bool expected = table.at(size_t(button->levelId)).previousCargoDist == 1;
        EXPECT_EQ(button->newCargo.Get(button->gameObject())->gameObject()->activeSelf(), expected) << button->levelId;
        marked += expected;
    }
    // If no level were marked, the loop would pass with all markers hidden, so at least one must
    // be expected.
    EXPECT_GT(marked, 0) << "the first world brings new cargo somewhere";
}

TEST_F(LevelButtonTest, ButtonsPopInToTheirShownScale) {
    Boot({{1, {}}});
    // Waits a tenth of a second beyond the animation, so the final scale is read and not a value
    // on the way.
    game->Seconds(game::LevelButton::kPopSeconds + 0.1);
    for (game::LevelButton* button : LevelButtons())
        EXPECT_FLOAT_EQ(button->transform().localScale.x, game::LevelButton::kShownScale);
}

}  // namespace
}  // namespace menu_test
