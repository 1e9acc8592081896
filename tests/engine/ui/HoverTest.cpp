// A pointer that stays where it is is over what a fresh hit test finds in every frame, whatever
// the hit test reads changes under it: a script's or a tween's writes, activity, components added
// and taken off (each node's parts are kept between frames, UiNodeParts), the order of siblings.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

constexpr int kMouse = PointerEventData::kMousePointerId;
const Vec2 kAt(320, 480);

/// A wide, low front panel over a back panel; the mouse rests on the front one, 50 px right of the
/// window's centre (a quarter turn takes the front panel from under it).
class HoverTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        back = MakePanel(canvas->transform(), "Back", {0.5f, 0.5f}, {0, 0}, {800, 800});
        front = MakePanel(canvas->transform(), "Front", {0.5f, 0.5f}, {0, 0}, {400, 80});
        MoveMouse(kAt);
        Frames(1);
    }
    GameObject* Hovered() const { return events->HoveredObject(kMouse); }
    GameObject* FreshHit() const { return events->RaycastAt(kAt); }

    Canvas* canvas = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
};

TEST_F(HoverTest, WhateverTheHitTestReadsChangesWhatAStillPointerIsOver) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* nowOver;  // the object's name, or "" for nothing
    };
    const Case cases[] = {
        {"its rectangle moved by a script", [this] { front->rectTransform().anchoredPosition.y += 100; }, "Back"},
        {"its rectangle shrunk", [this] { front->rectTransform().sizeDelta.x = 50; }, "Back"},
        {"its pivot moved", [this] { front->rectTransform().pivot = {1.0f, 1.0f}; }, "Back"},
        {"its anchors moved", [this] { front->rectTransform().SetAnchors({0, 0}, {0, 0}); }, "Back"},
        {"its Transform moved (as a tween moves it)", [this] { front->transform().localPosition.y += 60; }, "Back"},
        {"its Transform scaled", [this] { front->transform().localScale = Vec3(0.2f, 1.0f, 1.0f); }, "Back"},
        {"its Transform turned a quarter", [this] { front->transform().SetLocalEulerAngles({0, 0, 90}); }, "Back"},
        {"the canvas scaled", [this] { engine->SetScreenSize(270, 480); }, ""},
        {"hidden", [this] { front->gameObject()->SetActive(false); }, "Back"},
        {"no longer a target", [this] { front->raycastTarget = false; }, "Back"},
        {"its graphic switched off", [this] { front->SetEnabled(false); }, "Back"},
        {"a group that lets hits through put on it",
         [this] { front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"a mask that leaves the pointer out put on its parent",
         [this] {
             front->transform().SetParent(&back->transform(), false);
             back->rectTransform().sizeDelta = {100, 100};  // its child stays where it was
             Frames(1);
             ASSERT_EQ(Hovered(), front->gameObject());
             back->gameObject()->AddComponent<RectMask>();
         },
         ""},
        {"the back brought in front", [this] { back->transform().SetAsLastSibling(); }, "Back"},
        {"moved under the back", [this] { front->transform().SetParent(&back->transform(), false); }, "Front"},
        {"a panel made over it",
         [this] { MakePanel(canvas->transform(), "Over", {0.5f, 0.5f}, {0, 0}, {300, 300}); }, "Over"},
        {"a picture given to a plain rectangle over it",
         [this] {
             MakeRect(canvas->transform(), "Plain", {0.5f, 0.5f}, {0, 0}, {300, 300});
             Frames(1);
             GameObject::Find("Plain")->AddComponent<Image>();
         },
         "Plain"},
        {"destroyed", [this] { Object::Destroy(front->gameObject()); }, "Back"},
        {"its picture taken off", [this] { front->gameObject()->RemoveComponent(front); }, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_EQ(Hovered(), front->gameObject());
        c.change();
        Frames(1);
        // What is destroyed goes at the end of its frame: the next frame's test no longer finds it.
        if (std::string(c.what) == "destroyed" || std::string(c.what) == "its picture taken off") Frames(1);
        GameObject* over = Hovered();
        EXPECT_EQ(over ? over->name : std::string(), c.nowOver);
        EXPECT_EQ(over, FreshHit()) << "what a fresh test finds";
    }
}

}  // namespace
