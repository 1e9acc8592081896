/*
 * Hands SDL events built by hand to SdlInput::Translate and checks the engine event that comes
 * out, or that none does; no window is opened. Each call works on a new SdlInput, so nothing
 * carries over from one event to the next. The last test covers reading a window size from text.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/window/SdlInput.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

// A high-DPI window: 540 × 960 points, 1080 × 1920 pixels.
SdlInput HighDpi() { return SdlInput(540, 960, 1080, 1920); }

}  // namespace

TEST(SdlInput, LeftButtonIsThePrimaryPointerInPixelsFromTheBottomLeft) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 20;
    auto translated = HighDpi().Translate(event);
    ASSERT_TRUE(translated);
    EXPECT_EQ(translated->type, InputEvent::Type::PointerDown);
    EXPECT_EQ(translated->button, 0);
    // Points become pixels by 1080 / 540 = 2, so (10, 20) is (20, 40) from the top, and y is then
    // turned over: 1920 - 40 = 1880.
    EXPECT_EQ(translated->position, Vec2(20.0f, 1920.0f - 40.0f));

    event.type = SDL_MOUSEBUTTONUP;
    // SDL numbers the right button 3 and the left 1; the engine has them as 1 and 0.
    event.button.button = SDL_BUTTON_RIGHT;
    translated = HighDpi().Translate(event);
    ASSERT_TRUE(translated);
    EXPECT_EQ(translated->type, InputEvent::Type::PointerUp);
    EXPECT_EQ(translated->button, 1);
}

TEST(SdlInput, MouseMadeUpFromTouchIsDropped) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    // SDL marks the mouse events it makes from a touch with this id. The finger events arrive as
    // well, so letting both through would count one touch twice.
    event.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(HighDpi().Translate(event));
    event.type = SDL_MOUSEMOTION;
    // SDL_Event is a union, so the mark is set again through the member that belongs to the new
    // type.
    event.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(HighDpi().Translate(event));
}

TEST(SdlInput, FingersBecomeTouchesWithTheirIds) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.fingerId = 7;
    // Finger positions are fractions of the window from the top left: 0.25 × 1080 = 270, and (1 -
    // 0.75) × 1920 = 480 from the bottom.
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.75f;
    auto translated = HighDpi().Translate(event);
    ASSERT_TRUE(translated);
    EXPECT_EQ(translated->type, InputEvent::Type::TouchDown);
    EXPECT_EQ(translated->fingerId, 7);
    EXPECT_EQ(translated->position, Vec2(270.0f, 480.0f));
    event.type = SDL_FINGERMOTION;
    EXPECT_EQ(HighDpi().Translate(event)->type, InputEvent::Type::TouchMove);
    event.type = SDL_FINGERUP;
    EXPECT_EQ(HighDpi().Translate(event)->type, InputEvent::Type::TouchUp);
}

TEST(SdlInput, EscapeAndAndroidBackAreBackKeysAndRepeatsAreDropped) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_EQ(HighDpi().Translate(event)->key, Key::Escape);
    event.key.keysym.sym = SDLK_AC_BACK;
    auto back = HighDpi().Translate(event);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, Key::Back);
    EXPECT_EQ(back->type, InputEvent::Type::KeyDown);
    // The key is still the back key, so the repeat flag alone is what drops the event.
    event.key.repeat = 1;
    EXPECT_FALSE(HighDpi().Translate(event));
    // Cleared so that the next event is refused for its key and not as a repeat.
    event.key.repeat = 0;
    event.key.keysym.sym = SDLK_q;
    EXPECT_FALSE(HighDpi().Translate(event)) << "keys the game does not know give nothing";
}

TEST(WindowOptions, SizeOption) {
    int w = 0, h = 0;
    EXPECT_TRUE(ParseWindowSize("720x1280", w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // Refused in turn: no height, a zero side, a third number and no number at all. The outputs
    // are written only on success, so w still holds the first call's value at the end.
    EXPECT_FALSE(ParseWindowSize("720x", w, h));
    EXPECT_FALSE(ParseWindowSize("0x100", w, h));
    EXPECT_FALSE(ParseWindowSize("720x1280x3", w, h));
    EXPECT_FALSE(ParseWindowSize("big", w, h));
    EXPECT_EQ(w, 720) << "a bad option leaves the size alone";
}
