/*
 * Feeds mouse, touch and key events into the event system and checks which objects are told, in
 * what order, and what counts as a click, a drag or a selection. The fixture's helpers queue input
 * and run frames; buttons write their names to a shared list and Recorder components write each
 * notification to a log. Positions given to panels are canvas units from the centre, while pointer
 * positions are pixels, at two units to the pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

/// Writes every notification it gets into a shared log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned, and used by each handler without a null check, so a test must set it before the
    // first event arrives.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void OnPointerDown(const PointerEventData&) override { log->push_back(tag + "down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(tag + "up"); }
    void OnPointerClick(const PointerEventData&) override { log->push_back(tag + "click"); }
    void OnBeginDrag(const PointerEventData&) override { log->push_back(tag + "begin"); }
    void OnDrag(const PointerEventData&) override { log->push_back(tag + "drag"); }
    void OnEndDrag(const PointerEventData&) override { log->push_back(tag + "end"); }
};

// Gives the tests buttons whose clicks land in one list, so a comparison shows which were clicked,
// how often and in what order.
class EventSystemTest : public ui_test::UiFixture {
protected:
    Button* MakeButton(Transform& parent, const std::string& name, Vec2 position) {
        Image* image = MakePanel(parent, name, {0.5f, 0.5f}, position, {200, 100});  // 100 × 50 px
        auto* button = image->gameObject()->AddComponent<Button>();
        // The name is captured by value because the callback runs long after the parameter is
        // gone; the list is reached through the fixture, which outlives the button's use.
        button->onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameControl) {
    Canvas* canvas = MakeCanvas();
    MakeButton(canvas->transform(), "A", {-300, 0});  // centred at pixel (120, 480)
    MakeButton(canvas->transform(), "B", {300, 0});   // centred at pixel (420, 480)
    const Vec2 a(120, 480), b(420, 480), nowhere(270, 900);
    struct Case { const char* name; Vec2 press, release; std::vector<std::string> expected; };
    // A button reaches 50 pixels sideways and 25 up and down from its centre, so the offset (20,
    // 10) is still on A.
    const Case cases[] = {
        {"press and release on A", a, a, {"A"}},
        {"release a little off centre, still on A", a, a + Vec2(20, 10), {"A"}},
        {"press on A, release on B", a, b, {}},
        {"press on A, release on nothing", a, nowhere, {}},
        {"press on nothing, release on A", nowhere, a, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all cases, and a click left from the case before would spoil the
        // comparison.
        clicks.clear();
        Press(c.press);
        EXPECT_TRUE(clicks.empty()) << "no click on the press alone";
        Release(c.release);
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClicks) {
    Canvas* canvas = MakeCanvas();
    MakeButton(canvas->transform(), "A", {0, 0});
    // Both events wait in the queue for the same frame. They must be handled one by one, since the
    // button's state at the end of the frame is up again and shows no press.
    engine->input().QueuePress({270, 480});
    engine->input().QueueRelease({270, 480});
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(EventSystemTest, NonInteractableButtonDoesNotClickButStillCoversThePointer) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas->transform(), "A", {0, 0});
    button->SetInteractable(false);
    Press({270, 480});
    // A disabled button still takes the hit, so a tap on it does not fall through to whatever lies
    // behind.
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Release({270, 480});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->target()->stateTint(), button->disabledColor);
}

TEST_F(EventSystemTest, PressedLookWhileHeld) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas->transform(), "A", {0, 0});
    Press({270, 480});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->target()->stateTint(), button->pressedColor);
    Release({270, 480});
    EXPECT_FALSE(button->isPressed());
    // The look goes back to normal, though the pointer still rests on the button.
    EXPECT_EQ(button->target()->stateTint(), button->normalColor);
}

TEST_F(EventSystemTest, ClickTakenByNearestHandlerAboveTheHitGraphic) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas->transform(), "A", {0, 0});
    // An icon on the button takes the hit; the button above it takes the click.
    MakePanel(button->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {50, 50});
    // The icon is 25 pixels wide around this very point, so it is the graphic hit. It has no click
    // handler, and the search goes on to its parent.
    Press({270, 480});
    Release({270, 480});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

// Without an argument the query counts the mouse, or a touch in the frame it begins; with a
// finger's id it tells whether that finger is over something, moving or not. The steps build on
// each other, so their order matters.
TEST_F(EventSystemTest, PointerOverForMouseBeganTouchAndMovedTouch) {
    Canvas* canvas = MakeCanvas();
    MakePanel(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});  // 200 px around the centre
    const Vec2 over(270, 480), off(20, 20);
    using Type = InputEvent::Type;

    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "no mouse yet, no touch";

    MoveMouse(over);
    EXPECT_TRUE(events->IsPointerOverGameObject()) << "mouse over the panel";
    MoveMouse(off);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "mouse beside it";

    Touch(Type::TouchDown, 3, over);
    Frames(1);
    EXPECT_TRUE(events->IsPointerOverGameObject()) << "first touch began over the panel";
    EXPECT_TRUE(events->IsPointerOverGameObject(3));

    Touch(Type::TouchMove, 3, over + Vec2(5, 0));
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "a moved touch does not count";
    EXPECT_TRUE(events->IsPointerOverGameObject(3)) << "though the finger is still over it";

    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "a resting touch does not count either";

    MoveMouse(over);
    EXPECT_TRUE(events->IsPointerOverGameObject()) << "the mouse counts whatever the touches do";
    MoveMouse(off);

    // Finger 3 has to be gone before finger 4 lands, or it would still be the first touch. The
    // second frame sees no trace of it.
    Touch(Type::TouchUp, 3, over);
    Frames(2);
    Touch(Type::TouchDown, 4, off);
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "began touch beside the panel";
}

// The panel covers pixels 170 to 370 across, so the first finger at 20 misses it and the second at
// 270 is on it. The plain query follows the first finger only, and the second has to be asked for
// by id.
TEST_F(EventSystemTest, OnlyTheFirstTouchIsAsked) {
    Canvas* canvas = MakeCanvas();
    MakePanel(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    using Type = InputEvent::Type;
    Touch(Type::TouchDown, 1, {20, 20});   // first touch, beside the panel
    Touch(Type::TouchDown, 2, {270, 480});  // second, over it
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_TRUE(events->IsPointerOverGameObject(2));
}

TEST_F(EventSystemTest, HitTestIsTakenAgainstTheUiAsItStandsAtInput) {
    // A component that hides the panel in Update: the press of that frame was already tested.
    class Hider : public Component {
    public:
        GameObject* target = nullptr;
        bool sawOver = false;
        // Acts only in the frame of the press, so later frames leave sawOver as it was. The query
        // comes before the panel is hidden, and its answer stems from the hit test made before
        // Update.
        void Update() override {
            if (!Input::GetMouseButtonDown(0)) return;
            sawOver = EventSystem::Current()->IsPointerOverGameObject();
            target->SetActive(false);
        }
    };
    Canvas* canvas = MakeCanvas();
    Image* panel = MakePanel(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* hider = GameObject::Create("Hider")->AddComponent<Hider>();
    hider->target = panel->gameObject();
    Press({270, 480});
    EXPECT_TRUE(hider->sawOver);
    // The next frame tests again, now without the panel.
    Frames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, DragSendsBeginDragAndEndInOrder) {
    Canvas* canvas = MakeCanvas();
    Image* panel = MakePanel(canvas->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {800, 800});
    std::vector<std::string> log;
    // Two recorders on one object: both must get each notification, in the order they were added.
    auto* first = panel->gameObject()->AddComponent<Recorder>();
    first->log = &log;
    first->tag = "1:";
    auto* second = panel->gameObject()->AddComponent<Recorder>();
    second->log = &log;
    second->tag = "2:";

    Press({270, 480});
    // Only 4 pixels from the press, too little to start a drag, so the log still holds just the
    // two downs.
    MoveMouse({274, 480});  // under the threshold
    EXPECT_EQ(log, (std::vector<std::string>{"1:down", "2:down"}));
    // Now 30 pixels from the press: this one move sends begin and then the first drag. The move to
    // 330 sends a drag alone.
    MoveMouse({300, 480});
    MoveMouse({330, 480});
    Frames(1);  // no move, no drag
    Release({330, 480});
    // Up comes before end, and no click follows, although press and release were on the same
    // panel.
    EXPECT_EQ(log, (std::vector<std::string>{"1:down", "2:down", "1:begin", "2:begin", "1:drag", "2:drag", "1:drag",
                                             "2:drag", "1:up", "2:up", "1:end", "2:end"}))
        << "a dragged press is not a click";
}

TEST_F(EventSystemTest, DragOnAParentCancelsTheClickOfTheButtonInside) {
    Canvas* canvas = MakeCanvas();
    Image* list = MakePanel(canvas->transform(), "List", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    std::vector<std::string> log;
    // The recorder sits on the list, while the button inside handles presses but no drags. The two
    // kinds of event thus go to different objects.
    auto* recorder = list->gameObject()->AddComponent<Recorder>();
    recorder->log = &log;
    Button* button = MakeButton(list->transform(), "A", {0, 0});
    Press({270, 480});
    EXPECT_TRUE(button->isPressed());
    // A move of 40 pixels starts the list's drag, and from then on the button must no longer act
    // as pressed.
    MoveMouse({270, 520});
    EXPECT_FALSE(button->isPressed()) << "the drag took the press away";
    Release({270, 520});
    EXPECT_TRUE(clicks.empty());
    // No down or up appears here: the button was the nearest handler for the press, and the list
    // got only the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(EventSystemTest, TouchesArePointersOfTheirOwn) {
    Canvas* canvas = MakeCanvas();
    MakeButton(canvas->transform(), "A", {-300, 0});
    MakeButton(canvas->transform(), "B", {300, 0});
    using Type = InputEvent::Type;
    Touch(Type::TouchDown, 0, {120, 480});
    Touch(Type::TouchDown, 1, {420, 480});
    Frames(1);
    // Finger 1 lifts while finger 0 is still down on A. Each finger keeps its own press target, so
    // B is clicked and A is not disturbed.
    Touch(Type::TouchUp, 1, {420, 480});
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    // This finger's press belongs to A, so lifting it over B clicks neither and the list keeps its
    // single entry.
    Touch(Type::TouchUp, 0, {420, 480});  // finger 0 slid over to B before lifting
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(EventSystemTest, DestroyedPressTargetIsForgotten) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas->transform(), "A", {0, 0});
    Press({270, 480});
    Object::Destroy(button->gameObject());
    // Destroyed objects go at the end of a frame, so this frame makes sure the button is really
    // gone before the release looks for its press target.
    Frames(1);
    Release({270, 480});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, KeyboardSubmitsAndNavigatesTheSelection) {
    Canvas* canvas = MakeCanvas();
    Button* left = MakeButton(canvas->transform(), "Left", {-300, 0});
    Button* middle = MakeButton(canvas->transform(), "Middle", {0, 0});
    Button* right = MakeButton(canvas->transform(), "Right", {300, 0});
    Button* below = MakeButton(canvas->transform(), "Below", {0, -400});
    // Only names where the keyboard starts; nothing is selected until an arrow key is pressed.
    events->firstSelected = MakeRef<Selectable>(middle);

    Key(engine::Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "nothing selected yet";
    Key(engine::Key::Right);
    EXPECT_EQ(events->selected(), middle) << "the first arrow selects the first control";
    Key(engine::Key::Right);
    EXPECT_EQ(events->selected(), right);
    EXPECT_EQ(right->target()->stateTint(), right->selectedColor);
    Key(engine::Key::Right);
    EXPECT_EQ(events->selected(), right) << "nothing further right";
    // Two steps, from Right over Middle to Left.
    Key(engine::Key::Left);
    Key(engine::Key::Left);
    EXPECT_EQ(events->selected(), left);
    // Below is 400 units down but also 300 to the right, so the search must accept a control that
    // is not straight beneath.
    Key(engine::Key::Down);
    EXPECT_EQ(events->selected(), below);
    // Space and Enter both submit, hence two entries for the same button.
    Key(engine::Key::Space);
    Key(engine::Key::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below", "Below"}));

    // The control may stay selected, but submitting asks again whether it can be used, so the
    // count stays at 2.
    below->SetInteractable(false);
    Key(engine::Key::Enter);
    EXPECT_EQ(clicks.size(), 2u) << "a disabled selection does not submit";
}

TEST_F(EventSystemTest, NavigationSkipsControlsCoveredByAPopup) {
    Canvas* canvas = MakeCanvas();
    Button* left = MakeButton(canvas->transform(), "Left", {-300, 0});
    MakeButton(canvas->transform(), "Right", {300, 0});
    Canvas* popups = MakeCanvas(5, "Popups");
    // The blocker covers pixels 320 to 520 across, and the button Right only 370 to 470. It lies
    // on a canvas with a higher sort order, so Right cannot be reached and the selection stays on
    // Left.
    MakePanel(popups->transform(), "Blocker", {0.5f, 0.5f}, {300, 0}, {400, 400});
    left->Select();
    Key(engine::Key::Right);
    EXPECT_EQ(events->selected(), left);
}

}  // namespace
