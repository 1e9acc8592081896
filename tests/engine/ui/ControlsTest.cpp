/*
 * Drives sliders, toggles, canvas groups, tween shortcuts and prefab loading through real input,
 * setters and frames, then checks values, events and the rectangles or graphics they steer. The
 * canvas draws two units to one pixel, so the centre is pixel (270, 480) and a track of 800 units
 * is 400 pixels wide. Pointer tests go through the fixture's Press, MoveMouse and Release, while
 * value tests call the control directly. The last test builds components by name from JSON, the
 * way a prefab does.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Shares one slider hierarchy between the tests: track, then a fill area over the track, then the
// fill inside that area.
class ControlsTest : public ui_test::UiFixture {
protected:
    /// A slider 800 × 100 units at the centre (pixels 70..470), with a fill area and a fill.
    Slider* MakeSlider() {
        Canvas* canvas = MakeCanvas();
        Image* track = MakePanel(canvas->transform(), "Slider", {0.5f, 0.5f}, {0, 0}, {800, 100});
        auto* slider = track->gameObject()->AddComponent<Slider>();
        RectTransform* area = MakeRect(track->transform(), "FillArea", {0, 0}, {0, 0}, {0, 0});
        // The area covers the whole track, so the fill's anchors inside it read as fractions of
        // the track.
        area->Stretch();
        Image* fill = MakePanel(area->transform(), "Fill", {0, 0}, {0, 0}, {0, 0});
        // With no size beyond its anchors the fill ends exactly at anchorMax.x, which is the
        // number the tests compare.
        fill->rectTransform().sizeDelta = {0, 0};
        slider->fillRect.Set(&fill->rectTransform());
        return slider;
    }
};

TEST_F(ControlsTest, SliderClampsAndDrivesItsFill) {
    Slider* slider = MakeSlider();
    int changes = 0;
    slider->onValueChanged.Add([&] { ++changes; });
    // Raising the maximum leaves the value alone, so it must add nothing to the count of four
    // checked below.
    slider->SetMaxValue(200);
    struct Case { float set; float value; float fillRight; };
    // The fill is value / 200 after clamping: 50 gives 0.25, 250 becomes 200 and gives 1, -5
    // becomes 0, 100 gives 0.5. Each value differs from the one before, so each set raises one
    // event.
    const Case cases[] = {{50, 50, 0.25f}, {250, 200, 1.0f}, {-5, 0, 0.0f}, {100, 100, 0.5f}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->fillRect.Get(slider->gameObject())->anchorMax.x, c.fillRight);
    }
    EXPECT_EQ(changes, 4);
    slider->SetValue(100);
    EXPECT_EQ(changes, 4) << "no change, no event";
    // The value is still 100 here, above the new maximum, so the clamp changes it and counts as a
    // fifth event.
    slider->SetMaxValue(60);
    EXPECT_FLOAT_EQ(slider->value(), 60) << "a lower maximum clamps the value";
    EXPECT_EQ(changes, 5);
    // Minimum and maximum are now both 60, where value - min over max - min would be 0 / 0. The
    // expected answer is 0, not NaN.
    slider->SetMinValue(60);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f) << "empty range";
    slider->wholeNumbers = true;
    // The range has to open to 0..60 again first, or 12.6 would be clamped to 60. Rounding then
    // gives 13, where cutting off the fraction would give 12.
    slider->SetMinValue(0);
    slider->SetValue(12.6f);
    EXPECT_FLOAT_EQ(slider->value(), 13);
}

TEST_F(ControlsTest, SliderFollowsThePointer) {
    Slider* slider = MakeSlider();
    Layout();
    Press({170, 480});  // a quarter along
    // The track begins at pixel 70 and is 400 pixels wide: (170 - 70) / 400 = 0.25.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    MoveMouse({420, 480});
    MoveMouse({470, 480});
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    // The pointer is far off the track but the button is still held, so the drag goes on and the
    // value stays clamped at the end.
    MoveMouse({900, 480});
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    Release({900, 480});
    slider->SetInteractable(false);
    // A handled press here would bring the value back to 0.25, so staying at 1 shows that it was
    // ignored.
    Press({170, 480});
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f) << "a display-only bar ignores the pointer";
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    Canvas* canvas = MakeCanvas();
    Image* box = MakePanel(canvas->transform(), "Sound", {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakePanel(box->transform(), "Check", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The check mark lies over the middle of the box; as it is no target, the hit goes to the box
    // that carries the toggle.
    check->raycastTarget = false;
    toggle->graphic.Set(check);
    int changes = 0;
    toggle->onValueChanged.Add([&] { ++changes; });
    Frames(1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    Press({270, 480});
    Release({270, 480});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(changes, 1);
    // The graphic must follow the state even when listeners are not told, so the check mark
    // returns while the count stays at 1.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, CanvasGroupBlocksInteraction) {
    Canvas* canvas = MakeCanvas();
    Image* popup = MakePanel(canvas->transform(), "Popup", {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    auto* button = MakePanel(popup->transform(), "Ok", {0.5f, 0.5f}, {0, 0}, {200, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The group sits on the parent and the button's own setting is untouched, so the block has to
    // come from looking up the hierarchy.
    group->interactable = false;
    Press({270, 480});
    Release({270, 480});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    // The same press and release now click, which shows that the group's flag is read at the time
    // of use and not kept from before.
    Press({270, 480});
    Release({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, InstantiatedControlsPointIntoTheirOwnCopy) {
    Slider* original = MakeSlider();
    original->SetMaxValue(10);
    original->SetValue(5);
    // The copy gets the same parent as the original, so a fill reference that still led to the
    // original would resolve without any error and only the checks below would tell.
    GameObject* copyObject = Object::Instantiate(*original->gameObject(), original->transform().parent());
    auto* copy = copyObject->GetComponent<Slider>();
    ASSERT_NE(copy, nullptr);
    // The reference is resolved against the object that owns the slider, so the copy has to pass
    // its own object here.
    RectTransform* copiedFill = copy->fillRect.Get(copyObject);
    ASSERT_NE(copiedFill, nullptr);
    EXPECT_NE(copiedFill, original->fillRect.Get(original->gameObject()));
    EXPECT_TRUE(copiedFill->transform().IsChildOf(copyObject->transform));
    // 10 of 10 fills the copy, while the original must stay at 5 of 10, a fill of 0.5.
    copy->SetValue(10);
    EXPECT_FLOAT_EQ(copiedFill->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(original->fillRect.Get(original->gameObject())->anchorMax.x, 0.5f);
}

TEST_F(ControlsTest, TweenShortcutsAnimateUiValues) {
    Slider* slider = MakeSlider();
    slider->SetMaxValue(100);
    Image* image = slider->gameObject()->GetComponent<Image>();
    auto* group = slider->gameObject()->AddComponent<CanvasGroup>();
    RectTransform& rect = slider->rectTransform();
    // All six tweens run side by side on one object for half a second, each on a different
    // property, so none may disturb another.
    UiTweens::ValueTo(*slider, 80, 0.5f).SetEase(Ease::Linear);
    UiTweens::FadeTo(*image, 0.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::FadeTo(*group, 0.5f, 0.5f).SetEase(Ease::Linear);
    UiTweens::ScaleTo(rect, 2.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::RotateZTo(rect, 90.0f, 0.5f).SetEase(Ease::Linear);
    UiTweens::AnchorTo(rect, {100, 0}, 0.5f).SetEase(Ease::Linear);
    // Halfway, a linear run from 0 to 80 is near 40. The wide band of 20 to 60 leaves room for
    // frame steps.
    Seconds(0.25);
    EXPECT_GT(slider->value(), 20.0f);
    EXPECT_LT(slider->value(), 60.0f);
    // This makes 0.75 seconds in all, past the end of the tweens, so the values must have landed
    // on their targets without overshooting.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(slider->value(), 80.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f) << "alpha only";
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_NEAR(rect.transform().localScale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(rect.transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(rect.anchoredPosition, Vec2(100, 0));
}

}  // namespace

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace {

TEST_F(ControlsTest, PrefabNamesMakeToolkitComponentsWithTheirFields) {
    ComponentRegistry registry;
    UiComponents::Register(registry);
    GameObject* object = GameObject::Create("FromPrefab", &MakeCanvas()->transform());
    // These anchors span the parent's top edge from left to right; sizeDelta then adds no width
    // and a height of 120.
    nlohmann::json rectFields = {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 120}}};
    // The last two hex digits are the alpha: 0x80 is 128, so about 0.502 is expected below.
    nlohmann::json imageFields = {{"color", "#FF000080"}, {"type", "Sliced"}, {"raycastTarget", false}};
    registry.Add("RectTransform", *object, PrefabFields(rectFields));
    // Image needs a RectTransform and must take the one added just before, with its fields kept.
    // The cast gives null if the name made some other type.
    auto* image = dynamic_cast<Image*>(registry.Add("Image", *object, PrefabFields(imageFields)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(object->GetComponents<RectTransform>().size(), 1u) << "the required rect was filled in, not doubled";
    EXPECT_EQ(object->GetComponent<RectTransform>()->anchorMin, Vec2(0, 1));
    EXPECT_EQ(image->type, Image::Type::Sliced);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_NEAR(image->color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE(registry.Has("ScrollView"));
    // A word where a number belongs must throw and not fall back to a default.
    EXPECT_THROW(registry.Add("Image", *GameObject::Create("Bad"), PrefabFields(nlohmann::json{{"fillAmount", "full"}})),
                 std::runtime_error);
}

}  // namespace
