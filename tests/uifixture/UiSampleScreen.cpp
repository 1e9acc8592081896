/*
 * Builds a sample screen top down: a canvas, then its bars, panel and play button, with the
 * components to be inspected stored in the returned struct. Three local helpers create the
 * elements, and two sprites, a rounded box and a disc, are shared by the shapes. The struct holds
 * plain pointers to the components and does not keep them alive; only the reward sprite set is
 * held by shared ownership.
 */
#include "tests/uifixture/UiSampleScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/UiAssets.h"

namespace engine {
namespace {
constexpr Color kSky = Color::Hex(0x7EC8F0);
constexpr Color kPanel = Color::Hex(0xFFF6E5);
constexpr Color kAccent = Color::Hex(0xFF8A3D);
constexpr Color kInk = Color::Hex(0x3A2E5C);
constexpr Color kHeart = Color::Hex(0xF2495C);

// Returns the rectangle rather than the object; callers reach the object through gameObject() to
// add further components.
RectTransform* Element(Transform& parent, const char* name) {
    return GameObject::Create(name, &parent)->AddComponent<RectTransform>();
}

// The text stretches over its parent, so a label that needs a box of its own gets a placed Element
// as parent first, as the caption, title and reward do. Button labels simply fill their button.
Text* Label(Transform& parent, const char* name, const std::shared_ptr<Font>& font, const std::string& text, float size,
            const Color& color) {
    RectTransform* rect = Element(parent, name);
    rect->Stretch();
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->font = font;
    label->text = text;
    label->fontSize = size;
    label->color = color;
    return label;
}

Image* Panel(Transform& parent, const char* name, const std::shared_ptr<Sprite>& sprite, const Color& color) {
    auto* image = Element(parent, name)->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    // Slicing keeps the corners at their size while the middle stretches, so one rounded sprite
    // serves boxes as different as the 840 x 56 score bar and the 960 x 1180 panel.
    image->type = Image::Type::Sliced;
    image->color = color;
    return image;
}

}  // namespace

UiSampleScreen UiSampleScreen::Build(std::shared_ptr<Font> font, int levelCount) {
    if (!font) font = UiAssets::DefaultFont();
    UiSampleScreen screen;
    std::shared_ptr<Sprite> rounded = ShapeSprites::Rounded(96, 40);
    std::shared_ptr<Sprite> disc = ShapeSprites::Disc(96);
    // The set holds one sprite, the disc, at index 0; the `<sprite=0>` tag in the reward text
    // refers to it.
    screen.rewardSprites = std::make_shared<SpriteSet>("reward", std::vector{disc});

    screen.canvas = GameObject::Create("SampleCanvas")->AddComponent<Canvas>();
    Transform& root = screen.canvas->transform();

    screen.background = Element(root, "Background")->gameObject()->AddComponent<Image>();
    screen.background->rectTransform().Stretch();
    screen.background->color = kSky;

    // Top bar: hearts on the left, caption in the middle, pause on the right.
    screen.topBar = Element(root, "TopBar");
    // Anchored to both upper corners, so the bar follows the canvas width; the sizeDelta of -80
    // below makes it 80 narrower than the canvas.
    screen.topBar->SetAnchors({0, 1}, {1, 1});
    screen.topBar->pivot = {0.5f, 1};
    screen.topBar->anchoredPosition = {0, -40};
    screen.topBar->sizeDelta = {-80, 160};
    RectTransform* heartsRect = Element(screen.topBar->transform(), "Hearts");
    // The width fits the row exactly: three hearts of 100 and two gaps of 15 make 330. Change it
    // together with the heart count, size or spacing.
    heartsRect->Place({0, 0.5f}, {0, 0}, {330, 160});
    screen.hearts = heartsRect->gameObject()->AddComponent<LinearLayout>();
    screen.hearts->spacing = 15;
    screen.hearts->alignment = LayoutAlignment::Start;
    for (int i = 0; i < 3; ++i) {
        auto* heart = Element(heartsRect->transform(), "Heart")->gameObject()->AddComponent<Image>();
        heart->rectTransform().sizeDelta = {100, 100};
        heart->sprite = disc;
        heart->color = kHeart;
        heart->raycastTarget = false;
    }
    RectTransform* captionRect = Element(screen.topBar->transform(), "Caption");
    captionRect->Place({0.5f, 0.5f}, {0, 0}, {360, 120});
    screen.caption = Label(captionRect->transform(), "CaptionText", font, "LEVEL 1-1", 64, Color::Hex(0xFFFFFF));
    Image* pauseImage = Panel(screen.topBar->transform(), "Pause", rounded, kAccent);
    pauseImage->rectTransform().Place({1, 0.5f}, {0, 0}, {140, 140});
    screen.pause = pauseImage->gameObject()->AddComponent<Button>();
    Label(pauseImage->transform(), "PauseLabel", font, "II", 64, Color::Hex(0xFFFFFF));

    // Score bar under the top bar.
    Image* track = Panel(root, "ScoreBar", rounded, kInk.WithAlpha(0.35f));
    // The top bar starts 40 below the edge and is 160 high, so it ends at 200; the offset of 240
    // leaves a gap of 40 under it.
    track->rectTransform().Place({0.5f, 1}, {0, -240}, {840, 56});
    screen.score = track->gameObject()->AddComponent<Slider>();
    // The slider serves as a progress display here, so it takes no input.
    screen.score->interactable = false;
    Image* fill = Panel(track->transform(), "Fill", rounded, kAccent);
    fill->raycastTarget = false;
    // The right anchor of 0.4 agrees with the value set below, 40 out of 100. With a zero
    // sizeDelta the fill's size comes from its anchors alone.
    fill->rectTransform().SetAnchors({0, 0}, {0.4f, 1});
    fill->rectTransform().sizeDelta = {0, 0};
    screen.score->fillRect.Set(&fill->rectTransform());
    screen.score->SetMaxValue(100);
    screen.score->SetValue(40);

    // The panel with the level grid.
    screen.panel = Panel(root, "Panel", rounded, kPanel);
    screen.panel->rectTransform().Place({0.5f, 0.5f}, {0, 20}, {960, 1180});
    Transform& panel = screen.panel->transform();
    RectTransform* titleRect = Element(panel, "Title");
    titleRect->Place({0.5f, 1}, {0, -40}, {800, 110});
    screen.panelTitle = Label(titleRect->transform(), "TitleText", font, "SUNNY HARBOR", 80, kInk);

    Image* view = Panel(panel, "LevelView", rounded, kInk.WithAlpha(0.08f));
    view->rectTransform().Place({0.5f, 1}, {0, -180}, {860, 760});
    // The mask sits on the view, the parent of the content, so rows scrolled beyond the view are
    // cut off.
    view->gameObject()->AddComponent<RectMask>();
    screen.levels = view->gameObject()->AddComponent<ScrollView>();
    screen.levels->horizontal = false;
    RectTransform* content = Element(view->transform(), "Content");
    // The content hangs from the top edge of the view and takes its width; its height starts at
    // zero and is left to the grid, which has fitHeight set.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    screen.levels->content.Set(content);
    screen.levelGrid = content->gameObject()->AddComponent<GridLayout>();
    // Four cells of 180 and three gaps of 30 take 810 of the view's 860 width. The default 15
    // levels need four rows, again 810 without padding, which exceeds the view's height of 760 and
    // gives the list something to scroll.
    screen.levelGrid->cellSize = {180, 180};
    screen.levelGrid->spacing = {30, 30};
    screen.levelGrid->columns = 4;
    screen.levelGrid->padding = {20, 20, 30, 30};
    screen.levelGrid->fitHeight = true;
    for (int i = 0; i < levelCount; ++i) {
        // The first five levels are open: accent colour here and interactable below. Both tests
        // must use the same limit, or a button's look would contradict its state. A levelCount of
        // zero leaves the grid and levelButtons empty.
        Image* cell = Panel(content->transform(), "LevelButton", rounded, i < 5 ? kAccent : kInk.WithAlpha(0.4f));
        auto* button = cell->gameObject()->AddComponent<Button>();
        button->interactable = i < 5;
        Label(cell->transform(), "Number", font, std::to_string(i + 1), 72, Color::Hex(0xFFFFFF));
        screen.levelButtons.push_back(button);
    }

    // Sound toggle and the reward line, at the panel's foot.
    Image* toggleBox = Panel(panel, "SoundToggle", rounded, kInk.WithAlpha(0.15f));
    toggleBox->rectTransform().Place({0, 0}, {50, 50}, {120, 120});
    screen.sound = toggleBox->gameObject()->AddComponent<Toggle>();
    Image* check = Element(toggleBox->transform(), "Check")->gameObject()->AddComponent<Image>();
    check->rectTransform().Stretch(24);
    check->sprite = disc;
    check->color = kAccent;
    // The check lies over the toggle box; leaving it out of ray casts keeps the box as the target.
    check->raycastTarget = false;
    screen.sound->graphic.Set(check);
    RectTransform* rewardRect = Element(panel, "Reward");
    rewardRect->Place({1, 0}, {-50, 50}, {560, 120});
    screen.reward = Label(rewardRect->transform(), "RewardText", font, "+10 <sprite=0>", 72, kInk);
    screen.reward->horizontalAlignment = HorizontalAlignment::Right;
    // Needed for the inline sprite in the text; the label and the returned struct are given the
    // same set.
    screen.reward->SetSpriteSet(screen.rewardSprites);

    // The big play button at the bottom.
    Image* playImage = Panel(root, "Play", rounded, Color::Hex(0x3CC46B));
    playImage->rectTransform().Place({0.5f, 0}, {0, 90}, {620, 190});
    screen.play = playImage->gameObject()->AddComponent<Button>();
    Label(playImage->transform(), "PlayLabel", font, "PLAY", 96, Color::Hex(0xFFFFFF));
    return screen;
}

}  // namespace engine
