#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

/// A screen with every control of the toolkit, laid out like the game's level selection: a top
/// bar (hearts row, caption, pause button), a score bar, a rounded panel with a scrolling grid of
/// level buttons, a sound toggle and a reward line with an inline sprite, and a big play button.
/// It needs no resource files (its sprites are ShapeSprites), so it lays out headless; the
/// toolkit's tests check its layout and the renderer's tests show it as a smoke test.
struct UiSampleScreen {
    Canvas* canvas = nullptr;
    Image* background = nullptr;
    RectTransform* topBar = nullptr;
    LinearLayout* hearts = nullptr;
    Text* caption = nullptr;
    Button* pause = nullptr;
    Slider* score = nullptr;
    Image* panel = nullptr;
    Text* panelTitle = nullptr;
    ScrollView* levels = nullptr;
    GridLayout* levelGrid = nullptr;
    std::vector<Button*> levelButtons;
    Toggle* sound = nullptr;
    Text* reward = nullptr;
    Button* play = nullptr;
    std::shared_ptr<SpriteSet> rewardSprites;

    /// Builds it on a new screen canvas in the active scene, with `font` (the default font if null).
    static UiSampleScreen Build(std::shared_ptr<Font> font = nullptr, int levelCount = 15);
};

}  // namespace engine
