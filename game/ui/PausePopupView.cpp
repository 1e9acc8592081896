/*
 * Builds the pause popup's object tree in code and wires it to PausePopup. The component is added
 * to the root first, so that each button made later can bind its click to it. The parts that
 * animate, the sound icon and its two sprites are handed to the component along the way, and the
 * root is switched off at the end, so that Show is what opens it.
 */
#include "game/ui/PausePopupView.h"

#include "engine/core/GameObject.h"
#include "game/ui/PausePopup.h"
#include "game/ui/kit/MenuView.h"

namespace game {

namespace {

using namespace menu_view;

constexpr engine::Vec2 kWindowSize{860.0f, 860.0f};
constexpr float kRoundButton = 190.0f;

// Returns only the sunburst, since the dim does not animate.
engine::RectTransform* AddDimAndSunburst(engine::Transform& popup) {
    engine::RectTransform* dim = Element(popup, "Dim");
    dim->Stretch();
    dim->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0B1530).WithAlpha(0.72f);
    engine::RectTransform* burst = Placed(popup, "Sunburst", {0.5f, 0.5f}, {0.0f, 60.0f}, {1500.0f, 1500.0f});
    engine::Image* image = Picture(*burst, "Sunburst");
    image->color = kWhite.WithAlpha(0.55f);
    // Presses pass through the rays to the dim, whose image still takes them and so shields the
    // screen below.
    image->raycastTarget = false;
    return burst;
}

engine::RectTransform* AddWindow(engine::Transform& popup, const std::string& title) {
    engine::RectTransform* window = Placed(popup, "Window", {0.5f, 0.5f}, {0.0f, 0.0f}, kWindowSize);
    ShadowedPanel(*window);
    // Anchored to the window's top edge and shifted 70 up, so it rises above the panel. As a child
    // of the window it scales in with it.
    engine::RectTransform* ribbon = Placed(window->transform(), "TitleRibbon", {0.5f, 1.0f}, {0.0f, 70.0f}, {620.0f, 150.0f});
    Sliced(*ribbon, "Panels/ButtonOrange", 46.0f)->raycastTarget = false;
    Caption(ribbon->transform(), title, 78.0f)->rectTransform().anchoredPosition = {0.0f, 6.0f};
    return window;
}

}  // namespace

PausePopup* BuildPausePopup(engine::Transform& popups) {
    engine::RectTransform* root = Element(popups, "PausePopup");
    root->Stretch();
    auto* pause = root->gameObject()->AddComponent<PausePopup>();
    pause->sunburst = engine::MakeRef(AddDimAndSunburst(root->transform()));
    engine::RectTransform* window = AddWindow(root->transform(), "PAUSED");
    pause->window = engine::MakeRef(window);
    engine::Transform& inside = window->transform();

    engine::Button* resume = TextButton(inside, "ResumeButton", "Green", "RESUME", {0.5f, 1.0f}, {0.0f, -150.0f},
                                        {600.0f, 180.0f}, 80.0f);
    // Bound to HidePause, not Hide, because resuming must also show the in-game screen.
    resume->onClick.Add(pause, &PausePopup::HidePause);
    // The three round buttons stand 230 apart at a size of 190, which leaves gaps of 40.
    engine::Button* restart = IconButton(inside, "RestartButton", "Orange", "restart", {0.5f, 0.5f},
                                         {-230.0f, -70.0f}, kRoundButton);
    restart->onClick.Add(pause, &PausePopup::RestartLevel);
    engine::Button* home = IconButton(inside, "HomeButton", "Blue", "home", {0.5f, 0.5f}, {0.0f, -70.0f}, kRoundButton);
    home->onClick.Add(pause, &PausePopup::ReturnToMainMenu);
    // Receives the button's inner icon, so the sound switch changes that picture and not the green
    // face.
    engine::Image* soundIcon = nullptr;
    engine::Button* sound = IconButton(inside, "SoundButton", "Green", "sound_on", {0.5f, 0.5f}, {230.0f, -70.0f},
                                       kRoundButton, &soundIcon);
    sound->onClick.Add(pause, &PausePopup::ChangeSoundSettings);
    pause->soundToggle = engine::MakeRef(soundIcon);
    pause->onSprite = Sprite("Icons/sound_on");
    pause->offSprite = Sprite("Icons/sound_off");
    engine::Button* console = TextButton(inside, "ConsoleButton", "Grey", "CONSOLE", {0.5f, 0.0f}, {0.0f, 70.0f},
                                         {360.0f, 120.0f}, 48.0f);
    console->onClick.Add(pause, &PausePopup::OpenInGameConsole);
    // This order is the order of the pop-in: resume starts at 0.21 s and console, the fifth, at
    // 0.49 s.
    for (engine::Button* button : {resume, restart, home, sound, console})
        pause->stagedButtons.push_back(engine::MakeRef(&button->rectTransform()));
    root->gameObject()->SetActive(false);
    return pause;
}

}  // namespace game
