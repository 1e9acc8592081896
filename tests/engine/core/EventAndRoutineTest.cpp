/*
 * Checks events and coroutines by having small components write down what ran, then comparing the
 * list with the expected order. The event tests share one global list, so each of them clears it
 * before raising anything; the routine tests use a log inside the component. Time moves only
 * through the fixture's Frames and Seconds, which decide when a waiting routine may go on.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Listener : Component {
    std::string id;
    Event* event = nullptr;
    void OnA() { g_calls.push_back(id + ".A"); }
    void OnB() { g_calls.push_back(id + ".B"); }
    // Changes the event's listeners from inside its own raise: it takes itself off and puts OnB in
    // its place.
    void RemoveSelf() {
        g_calls.push_back(id + ".RemoveSelf");
        event->Remove(this, &Listener::RemoveSelf);
        event->Add(this, &Listener::OnB);
    }
};

class EventTest : public testing_support::EngineFixture {
protected:
    Listener* Make(const std::string& id) {
        auto* listener = GameObject::Create(id)->AddComponent<Listener>();
        listener->id = id;
        listener->event = &event;
        return listener;
    }
    Event event;
};

TEST_F(EventTest, CallsInOrderAddedAndTwiceWhenAddedTwice) {
    g_calls.clear();
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Add(a, &Listener::OnA);
    event.Add(b, &Listener::OnA);
    event.Add(a, &Listener::OnA);
    event.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A", "b.A", "a.A"}));
}

TEST_F(EventTest, RemoveMatchesObjectAndMethod) {
    g_calls.clear();
    Listener* a = Make("a");
    event.Add(a, &Listener::OnA);
    event.Add(a, &Listener::OnB);
    event.Remove(a, &Listener::OnA);
    event.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.B"}));
    event.Remove(a, &Listener::OnA);  // nothing left to remove: no effect
    EXPECT_EQ(event.listenerCount(), 1);
}

TEST_F(EventTest, ChangesDuringARaiseApplyToTheNextRaise) {
    g_calls.clear();
    Listener* a = Make("a");
    event.Add(a, &Listener::RemoveSelf);
    event.Invoke();
    // OnB was added while the raise was running, so it stays silent until the second Invoke, where
    // RemoveSelf in turn is gone.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.RemoveSelf"}));
    g_calls.clear();
    event.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.B"}));
}

TEST_F(EventTest, DestroyedListenerIsSkippedAndDropped) {
    g_calls.clear();
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Add(a, &Listener::OnA);
    event.Add(b, &Listener::OnA);
    Object::Destroy(a->gameObject());
    // Destruction is given a frame to take effect before the event is raised.
    Frames(1);
    event.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.A"}));
    EXPECT_EQ(event.listenerCount(), 1);
}

struct Waiter : Component {
    std::vector<std::string> log;
    Coroutine WaitGame() {
        co_await WaitForSeconds{1.0f};
        log.push_back("game");
    }
    Coroutine WaitReal() {
        co_await WaitForSecondsRealtime{1.0f};
        log.push_back("real");
    }
    Coroutine WaitFrames() {
        log.push_back("before");
        co_await NextFrame{};
        log.push_back("next:" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log.push_back("end:" + std::to_string(Time::frameCount()));
    }
    Coroutine Inner() {
        co_await WaitForSeconds{0.5f};
        log.push_back("inner");
    }
    // Awaiting another routine holds this one until Inner has ended, so "inner" is logged before
    // "outer".
    Coroutine Outer() {
        co_await Inner();
        log.push_back("outer");
    }
};

class RoutineTest : public testing_support::EngineFixture {};

TEST_F(RoutineTest, GameTimeWaitStandsStillWhilePausedRealTimeWaitDoesNot) {
    auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->WaitGame());
    waiter->StartCoroutine(waiter->WaitReal());
    Time::SetTimeScale(0.0f);
    Seconds(1.5);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    // No game time passed during the pause, so the whole second is still to be waited; 1.1 s
    // covers it with a margin.
    Seconds(1.1);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, StartRunsToFirstWaitThenNextFrameAndEndOfFrame) {
    auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->WaitFrames());
    // No frame has run yet: StartCoroutine itself carries the routine to its first co_await.
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"before"}));
    Frames(1);
    // Both waits end within frame 1, because the end of a frame comes after the point where
    // NextFrame resumes.
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"before", "next:1", "end:1"}));
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeItsParentGoesOn) {
    auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
    waiter->StartCoroutine(waiter->Outer());
    // Inner waits 0.5 s: at 0.4 s nothing is logged, and at 0.6 s both routines have finished.
    Seconds(0.4);
    EXPECT_TRUE(waiter->log.empty());
    Seconds(0.2);
    EXPECT_EQ(waiter->log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectOrWhenStopped) {
    auto* a = GameObject::Create("a")->AddComponent<Waiter>();
    auto* b = GameObject::Create("b")->AddComponent<Waiter>();
    auto* c = GameObject::Create("c")->AddComponent<Waiter>();
    a->StartCoroutine(a->WaitGame());
    b->StartCoroutine(b->WaitGame());
    CoroutineHandle stopped = c->StartCoroutine(c->WaitGame());
    // `b` is only deactivated, so its log can still be read. The component of `a` is destroyed
    // with its object, and its log must not be touched after that.
    std::vector<std::string>* bLog = &b->log;
    Object::Destroy(a->gameObject());
    b->gameObject()->SetActive(false);
    c->StopCoroutine(stopped);
    // Twice the wait of 1 s, so a routine that was still alive would have logged by now.
    Seconds(2.0);
    EXPECT_TRUE(bLog->empty());
    EXPECT_TRUE(c->log.empty());
    b->gameObject()->SetActive(true);
    Seconds(2.0);
    EXPECT_TRUE(bLog->empty()) << "a deactivated object's routines do not come back";
    // This also covers the routine of `a`, whose log can no longer be looked at.
    EXPECT_EQ(engine->coroutines().runningCount(), 0);
}

TEST_F(RoutineTest, ScenesBuildAdditivelyAndUnload) {
    engine->scenes().RegisterBuilder("Level", [](Scene&) { GameObject::Create("Ship"); });
    Scene& level = engine->scenes().LoadSceneAdditive("Level");
    GameObject* ship = GameObject::Find("Ship");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->scene(), &level);
    // Loading additively does not change the active scene, and an object created outside a builder
    // goes to the active one, as the next check shows.
    EXPECT_EQ(engine->scenes().activeScene()->name, "Test") << "the first scene stays active";
    EXPECT_EQ(GameObject::Create("later")->scene()->name, "Test");
    // The Ref turns false once its object is gone, whereas the raw `ship` pointer can't tell and
    // must not be used after the unload.
    Ref<GameObject> shipRef = ship->ref();
    engine->scenes().UnloadScene("Level");
    Frames(1);
    EXPECT_FALSE(shipRef);
    EXPECT_THROW(engine->scenes().LoadSceneAdditive("Nowhere"), std::runtime_error);
}

}  // namespace
