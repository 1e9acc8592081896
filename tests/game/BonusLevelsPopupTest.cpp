// The challenges popup: tier names once, entries generated and deleted, the back key to the
// in-game screen.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BonusLevelsPopup.h"
#include "game/ui/IngameScreen.h"
#include "tests/game/IngameFlowFixture.h"

namespace game_test {
namespace {

using game::BonusLevelsPopup;

// Checks the challenges popup in a booted game, through the entries under its container and the
// screens shown after it closes. Each test boots for itself, then works on the popup the fixture
// finds. The entry count is read afresh from the container's children, so it follows every
// generate and delete.
class BonusLevelsPopupTest : public IngameFlowFixture {
protected:
    BonusLevelsPopup& Bonus() { return Popup<BonusLevelsPopup>(); }
    int Entries() { return Bonus().container->transform.childCount(); }
};

TEST_F(BonusLevelsPopupTest, TheSceneBuildsTheFourTiersWithTheirNamesAndIcons) {
    BootToStartScreen(0);
    BonusLevelsPopup& bonus = Bonus();
    // Stops the test here on a wrong count, before the loop asks for children by index.
    ASSERT_EQ(Entries(), 4);
    const char* names[] = {"BRONZE", "SILVER", "GOLD", "DIAMOND"};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* entry = bonus.container->transform.GetChild(i);
        // An entry is read by child position: 2 holds the name, 1 the icon, so reordering its
        // children breaks these checks.
        EXPECT_EQ(entry->GetChild(2)->gameObject().GetComponent<engine::Text>()->text, names[i]);
        EXPECT_EQ(entry->GetChild(1)->gameObject().GetComponent<engine::Image>()->sprite, bonus.icons[i]);
    }
}

TEST_F(BonusLevelsPopupTest, NamesAreAddedOnceAndEntriesAddUpUntilDeleted) {
    BootToStartScreen(0);
    BonusLevelsPopup& bonus = Bonus();
    EXPECT_THROW(bonus.AddChallengeNames(), std::logic_error);
    bonus.GenerateChallenges();
    // Generating doesn't clear first: the 4 entries from the boot plus 4 new ones make 8.
    EXPECT_EQ(Entries(), 8);
    bonus.DeleteChallenges();
    // The count is read only after a frame has run, so removal may finish during that frame.
    game->Frames(1);
    EXPECT_EQ(Entries(), 0);
}

TEST_F(BonusLevelsPopupTest, TheBackKeyAndTheCloseButtonReturnToTheInGameScreen) {
    struct Case {
        bool backKey;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.backKey);
        BootToStartScreen(0);
        StartLevel(0, 0);
        // Hidden first, so that finding it shown at the end proves that closing the popup brought
        // it back.
        Screens().Hide<game::IngameScreen>();
        Popups().Show<BonusLevelsPopup>();
        Popups().Show<BonusLevelsPopup>();  // a second Show keeps one back-key handler
        if (c.backKey) {
            BackKey();
        } else {
            ASSERT_TRUE(PressControl(Bonus(), "CloseButton"));
        }
        EXPECT_FALSE(Popups().IsShown<BonusLevelsPopup>());
        EXPECT_TRUE(Screens().IsShown<game::IngameScreen>());
        EXPECT_FALSE(game::App::popupManager->IsShown<game::PrivacyPolicyPopup>());
        // Ends this case's game before the next case boots its own.
        game.reset();
    }
}

}  // namespace
}  // namespace game_test
