// Switching panels by class, the back key, and whether a tap is over the interface.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/App.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "engine/services/Application.h"
#include "game/ui/UiHelper.h"
#include "tests/support/EngineFixture.h"

namespace game_test {
namespace {

using game::App;

// Counts the calls and still passes them on to the base, so a test can check both how often a
// panel was addressed and whether its object really became active.
struct CountingScreen : game::ScreenBase {
    int shows = 0;
    int hides = 0;
    void Show() override {
        ++shows;
        ScreenBase::Show();
    }
    void Hide() override {
        ++hides;
        ScreenBase::Hide();
    }
};
// Adds nothing but a class of its own. It is a CountingScreen to a dynamic_cast, so a lookup that
// accepted subclasses would show it together with its base.
struct DerivedScreen : CountingScreen {};
/// Takes the back key while shown, as the panels that react to it do.
struct BackKeyScreen : game::ScreenBase {
    void Show() override {
        // Subscribes on every Show with no check for an earlier subscription, so two Shows in a
        // row leave two entries for the same panel.
        App::OnEscape.Add(this, &BackKeyScreen::OnEscapeEvent);
        ScreenBase::Show();
    }
    void Hide() override {
        // Takes away one entry per call: after two Shows, one Hide still leaves a listener.
        App::OnEscape.Remove(this, &BackKeyScreen::OnEscapeEvent);
        ScreenBase::Hide();
    }
    void OnEscapeEvent() { engine::Application::Quit(); }
};
// Never attached to an object here, so it stands for a class the manager has no panel of.
struct OtherScreen : CountingScreen {};

// Does not call the base Show, so only the counter tells that the manager reached it.
struct CountingPopup : game::PopupBase {
    int shows = 0;
    void Show() override { ++shows; }
};
struct BarePopup : game::PopupBase {};

class ScreenManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The managers register themselves in App when created, so each test starts and ends with
        // an empty registry; otherwise a manager of one test could be seen by the next.
        App::ResetRegistry();
    }
    void TearDown() override {
        App::ResetRegistry();
        EngineFixture::TearDown();
    }
    template <class T>
    T* Panel(engine::GameObject& parent, bool active) {
        // The component goes on before the active flag is set, so an inactive panel already
        // carries its class when the manager is created afterwards.
        engine::GameObject* object = engine::GameObject::Create("panel", &parent.transform);
        T* panel = object->AddComponent<T>();
        object->SetActive(active);
        return panel;
    }
};

TEST_F(ScreenManagerTest, ShowMatchesTheExactClassOnlyAndFindsInactiveScreens) {
    engine::GameObject* root = engine::GameObject::Create("Screens");
    CountingScreen* base = Panel<CountingScreen>(*root, false);
    DerivedScreen* derived = Panel<DerivedScreen>(*root, false);
    engine::GameObject* nested = engine::GameObject::Create("nested", &root->transform);
    // The panel below has its own flag on but sits under an inactive parent. It is counted only if
    // the search goes deeper than direct children and enters inactive branches.
    nested->SetActive(false);
    CountingScreen* deep = Panel<CountingScreen>(*nested, true);
    // Added after all panels, because the count of 3 is expected right away, with no frame in
    // between.
    auto* manager = root->AddComponent<game::ScreenManager>();
    EXPECT_EQ(App::screenManager.Get(), manager) << "registered when created";
    EXPECT_EQ(manager->screenCount(), 3);

    manager->Show<CountingScreen>();
    EXPECT_EQ(base->shows, 1);
    // Two panels share the class, and one Show reaches both rather than stopping at the first
    // match.
    EXPECT_EQ(deep->shows, 1);
    EXPECT_EQ(derived->shows, 0) << "a subclass does not match";
    EXPECT_TRUE(base->gameObject()->activeSelf());
    EXPECT_TRUE(manager->IsShown<CountingScreen>());
    EXPECT_FALSE(manager->IsShown<DerivedScreen>());

    manager->Show<OtherScreen>();  // no panel of that class: nothing happens
    manager->Hide<DerivedScreen>();
    // This panel was never shown, yet its Hide is called: the manager does not check the state
    // first.
    EXPECT_EQ(derived->hides, 1);
    EXPECT_TRUE(base->gameObject()->activeSelf()) << "nothing is hidden implicitly";
    EXPECT_EQ(manager->Find<DerivedScreen>(), derived);
    EXPECT_EQ(manager->Find<OtherScreen>(), nullptr);
}

TEST_F(ScreenManagerTest, ADestroyedScreenIsSkipped) {
    engine::GameObject* root = engine::GameObject::Create("Screens");
    CountingScreen* gone = Panel<CountingScreen>(*root, false);
    CountingScreen* kept = Panel<CountingScreen>(*root, false);
    auto* manager = root->AddComponent<game::ScreenManager>();
    // The manager was built while both panels existed. Destroy plus one frame leaves it with a
    // screen that is gone, and Show must pass over that one and still reach the second.
    engine::Object::Destroy(gone->gameObject());
    Frames(1);
    manager->Show<CountingScreen>();
    EXPECT_EQ(kept->shows, 1);
}

TEST_F(ScreenManagerTest, PopupBaseShowDoesNothingAndPopupsSwitchByClass) {
    engine::GameObject* root = engine::GameObject::Create("Popups");
    BarePopup* bare = Panel<BarePopup>(*root, false);
    CountingPopup* counting = Panel<CountingPopup>(*root, false);
    auto* manager = root->AddComponent<game::PopupManager>();
    EXPECT_EQ(App::popupManager.Get(), manager);
    manager->Show<BarePopup>();
    EXPECT_FALSE(bare->gameObject()->activeSelf()) << "the base Show does nothing";
    manager->Show<CountingPopup>();
    manager->Show<CountingPopup>();
    EXPECT_EQ(counting->shows, 2) << "showing a shown popup calls its Show again";
    manager->Show<game::PopupBase>();  // no popup's class is exactly the base
}

TEST_F(ScreenManagerTest, TheBackKeyReachesTheShownPanelAndAShowTwiceSubscribesTwice) {
    engine::GameObject* root = engine::GameObject::Create("Screens");
    BackKeyScreen* start = Panel<BackKeyScreen>(*root, false);
    auto* manager = root->AddComponent<game::ScreenManager>();
    App::OnEscape.Invoke();  // nobody listens: nothing happens
    // The handler's only effect is to ask for a quit, so this flag tells whether a listener ran.
    EXPECT_FALSE(engine->quitRequested());
    manager->Show<BackKeyScreen>();
    manager->Show<BackKeyScreen>();
    EXPECT_EQ(App::OnEscape.listenerCount(), 2);
    // The two Shows made two subscriptions and this Hide removes one. The other still answers the
    // back key although the panel's object is inactive by then, which the last two checks pin
    // down.
    manager->Hide<BackKeyScreen>();
    EXPECT_EQ(App::OnEscape.listenerCount(), 1);
    App::OnEscape.Invoke();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_FALSE(start->gameObject()->activeSelf());
}

/// A canvas with one button-sized image at the bottom-left quarter of a 540 × 960 window.
class UiHelperTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // UiHelper answers through the event system, and without one it reports false, so it must
        // be in place before the tests that expect true.
        engine::EventSystem::Install(*engine);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* button = engine::GameObject::Create("Button", &canvas->transform);
        button->AddComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {540.0f, 960.0f});
        button->AddComponent<engine::Image>();
        Frames(1);
    }
    // An event only waits in the input queue; the next frame delivers it. Each Queue is therefore
    // followed by Frames(1) before the answer is checked.
    void Queue(engine::InputEvent::Type type, engine::Vec2 position, int finger = 0) {
        engine::InputEvent event;
        event.type = type;
        event.position = position;
        event.fingerId = finger;
        engine->input().Queue(event);
    }
    // Positions are window pixels, while the image is sized in canvas units. Read as pixels, 540
    // by 960 would contain kAway (500 < 540, 900 < 960) too; the image covers a quarter of the
    // window, about 270 by 480 pixels, so only kOver is inside.
    static constexpr engine::Vec2 kOver{100.0f, 100.0f};
    static constexpr engine::Vec2 kAway{500.0f, 900.0f};
};

TEST_F(UiHelperTest, MouseOverAnElementCounts) {
    Queue(engine::InputEvent::Type::PointerMove, kAway);
    Frames(1);
    EXPECT_FALSE(game::UiHelper::IsPointerOverGameObject());
    Queue(engine::InputEvent::Type::PointerDown, kOver);
    Frames(1);
    EXPECT_TRUE(game::UiHelper::IsPointerOverGameObject());
}

TEST_F(UiHelperTest, OnlyAFirstTouchInItsBeganPhaseCounts) {
    // Finger 3 rather than 0 shows that the first touch is the first one present, not the one with
    // a particular id.
    Queue(engine::InputEvent::Type::TouchDown, kOver, 3);
    Frames(1);
    EXPECT_TRUE(game::UiHelper::IsPointerOverGameObject()) << "began over the element";
    // Still over the image after moving one pixel, so the false answer comes from the phase alone.
    Queue(engine::InputEvent::Type::TouchMove, kOver + engine::Vec2(1.0f, 0.0f), 3);
    Frames(1);
    EXPECT_FALSE(game::UiHelper::IsPointerOverGameObject()) << "moved: not in its began phase";
    // Nothing is queued for this frame: the finger stays down without moving, which is a phase of
    // its own.
    Frames(1);
    EXPECT_FALSE(game::UiHelper::IsPointerOverGameObject()) << "stationary";
}

TEST_F(UiHelperTest, AFirstTouchAwayFromTheInterfaceDoesNotCount) {
    Queue(engine::InputEvent::Type::TouchDown, kAway, 0);
    Frames(1);
    EXPECT_FALSE(game::UiHelper::IsPointerOverGameObject());
}

// The engine runs but EventSystem::Install was not called, so the helper has to cope with having
// no event system at all.
TEST(UiHelperWithoutEventSystemTest, AnswersFalse) {
    engine::Engine running;
    EXPECT_FALSE(game::UiHelper::IsPointerOverGameObject());
}

}  // namespace
}  // namespace game_test
