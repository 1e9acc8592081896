// How far the bot expects a released piece to fall, which sets how far the release's push carries it
// along: a teleporting piece jumps down to a unit above the top below it at its release.
#include <gtest/gtest.h>

#include "game/autoplay/AutoplayBot.h"

namespace game_test {
namespace {

struct FallCase {
    bool teleports;
    float hangHeight, landingHeight, halfHeight;
    float expected;
};

class BotFallHeight : public testing::TestWithParam<FallCase> {};

TEST_P(BotFallHeight, IsFromWhereThePieceHangsOrWhereItsJumpPutsIt) {
    const FallCase& c = GetParam();
    EXPECT_NEAR(game::AutoplayBot::FallHeight(c.teleports, c.hangHeight, c.landingHeight, c.halfHeight), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotFallHeight,
                         testing::Values(FallCase{false, 15.0f, 1.0f, 0.5f, 13.5f},  // from the hook
                                         FallCase{true, 15.0f, 1.0f, 0.5f, 0.5f},    // a unit above the top
                                         FallCase{true, 15.0f, 4.0f, 0.6f, 0.4f},    // on a stack
                                         FallCase{false, 1.2f, 1.0f, 0.5f, 0.1f}));  // never less than 0.1

}  // namespace
}  // namespace game_test
