/*
 * Checks which collision and trigger callbacks a scene raises, in what order and with what contact
 * data. Most tests attach a Journal to one or both sides, run frames, and count lines of the form
 * "Box.enter:Floor", where the listener comes first and the other party last. The expected life of
 * a contact is one enter, one stay per step, and one exit if the bodies part. Later tests disturb
 * this by putting bodies to sleep, moving scenery, or changing colliders and objects during or
 * between steps.
 */
#include <functional>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, DroppedBoxRestsWithOneBeginPersistsAndEndsWhenLifted) {
    std::vector<std::string> lines;
    Floor();
    GameObject* box = DynamicBox("Box", {0, 2, 0}, Vec3(1));
    box->AddComponent<Journal>()->lines = &lines;
    Frames(150);  // 3 s: falls 1.5 m and settles
    EXPECT_NEAR(box->transform.position().y, 0.5f, 0.02f);
    EXPECT_EQ(Count(lines, "Box.enter:Floor"), 1);
    EXPECT_EQ(Count(lines, "Box.exit:Floor"), 0);
    const int staysBefore = Count(lines, "Box.stay:Floor");
    Frames(10);
    EXPECT_EQ(Count(lines, "Box.stay:Floor"), staysBefore + 10) << "one stay per step while resting";

    Rigidbody* body = box->GetComponent<Rigidbody>();
    // Made kinematic so that the transform can carry the box away. It is lifted to y = 5, well
    // clear of the floor, which must end the contact exactly once and start no new one.
    body->SetIsKinematic(true);
    box->transform.localPosition = {0, 5, 0};
    Frames(3);
    EXPECT_EQ(Count(lines, "Box.exit:Floor"), 1);
    EXPECT_EQ(Count(lines, "Box.enter:Floor"), 1);
}

TEST_F(ContactTest, BothObjectsHearTheContactWithPointsAndNormals) {
    std::vector<std::string> lines;
    GameObject* floor = Floor();
    floor->AddComponent<Journal>()->lines = &lines;
    // Copies plain values out during the callback, so that the checks after the frames do not
    // depend on the collision passed in.
    struct Probe : Component {
        Vec3 normal{0.0f};
        Vec3 relativeVelocity{0.0f};
        int contacts = 0;
        void OnCollisionEnter(Collision& c) override {
            contacts = c.contactCount();
            // The first point is read only if there is one, since an index of 0 is invalid for an
            // empty contact.
            if (contacts > 0) normal = c.GetContact(0).normal;
            relativeVelocity = c.relativeVelocity();
        }
    };
    GameObject* box = DynamicBox("Box", {0, 1, 0}, Vec3(1));
    auto* probe = box->AddComponent<Probe>();
    Frames(40);
    EXPECT_EQ(Count(lines, "Floor.enter:Box"), 1);
    ASSERT_GT(probe->contacts, 0);
    EXPECT_NEAR(probe->normal.y, 1.0f, 1e-3f) << "the normal points from the floor towards the box";
    EXPECT_LT(probe->relativeVelocity.y, -1.0f) << "the box was falling onto the floor";
}

// Contact and trigger callbacks go only to the types that override one of them; a type that
// overrides a single hook of a kind counts as a listener of that kind.
TEST(ComponentHooks, ATypeListensToTheKindsOfCallbackItOverrides) {
    struct Silent : Component {};
    struct Stays : Component {
        void OnCollisionStay(Collision&) override {}
    };
    struct Leaves : Component {
        void OnTriggerExit(Collider&) override {}
    };
    // Inherits the stay hook and adds an enter hook. Both belong to the same kind, so the answer
    // is still collision alone.
    struct Lands : Stays {
        void OnCollisionEnter(Collision&) override {}
    };
    struct Case {
        uint8_t hooks;
        bool collision, trigger;
    };
    const Case cases[] = {{OverriddenPhasesOf<Silent>(), false, false},
                          {OverriddenPhasesOf<Stays>(), true, false},
                          {OverriddenPhasesOf<Leaves>(), false, true},
                          {OverriddenPhasesOf<Lands>(), true, false},
                          {OverriddenPhasesOf<Journal>(), true, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The result is a set of flags, so each kind is tested by masking and not by comparing the
        // whole value.
        EXPECT_EQ((cases[i].hooks & ComponentPhase::kCollision) != 0, cases[i].collision) << i;
        EXPECT_EQ((cases[i].hooks & ComponentPhase::kTrigger) != 0, cases[i].trigger) << i;
    }
}

// A listener added while two bodies rest on each other hears the contact from the next step,
// though nothing on either side listened before.
TEST_F(ContactTest, AListenerAddedDuringAContactHearsItFromTheNextStep) {
    Floor();
    // Half the box's height above the floor, so the two touch from the start and are already
    // resting on each other when the journal arrives.
    GameObject* box = DynamicBox("Box", {0, 0.5f, 0}, Vec3(1));
    Frames(5);
    std::vector<std::string> lines;
    box->AddComponent<Journal>()->lines = &lines;
    Frames(3);
    // Three steps must yield three callbacks. The sum leaves open whether the new listener is
    // first told of an enter or of a stay.
    EXPECT_EQ(Count(lines, "Box.stay:Floor") + Count(lines, "Box.enter:Floor"), 3);
}

// A body asleep on still scenery is not tested against it again; it keeps the contact it had, and
// scenery that moves or appears beside it is tested again at once.
TEST_F(ContactTest, ABoxAsleepOnSceneryKeepsItsContactUntilTheSceneryMoves) {
    struct Points : Component {
        // Starts at -1, which no contact count can be, so that a missing callback is not taken for
        // a contact without points.
        int last = -1;
        void OnCollisionStay(Collision& c) override { last = c.contactCount(); }
    };
    std::vector<std::string> lines;
    GameObject* floor = Floor();
    GameObject* box = DynamicBox("Box", {0, 0.5f, 0}, Vec3(1));
    box->AddComponent<Journal>()->lines = &lines;
    auto* points = box->AddComponent<Points>();
    // 20 steps are 0.4 s, too short for the box to fall asleep, so this is the point count of an
    // awake contact to compare with later.
    Frames(20);
    const int pointsAwake = points->last;
    ASSERT_GT(pointsAwake, 0);
    // Together with the 20 steps before, the box has been still for about 3.4 s, longer than the 2
    // s it needs.
    Frames(150);  // Bullet puts a body still for 2 s to sleep
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    const int staysBefore = Count(lines, "Box.stay:Floor");
    Frames(10);
    EXPECT_EQ(Count(lines, "Box.stay:Floor"), staysBefore + 10) << "one stay per step while asleep";
    EXPECT_EQ(points->last, pointsAwake);

    // The wall's near side is at 0.99 - 0.5 = 0.49 and the box's at 0.5, so they overlap by 0.01,
    // enough for a contact.
    GameObject* wall = StaticBox("Wall", {0.99f, 0.5f, 0}, {1, 1, 1});  // into the box's side
    Frames(2);
    EXPECT_EQ(Count(lines, "Box.enter:Wall"), 1) << "new scenery is tested against a sleeping body";

    // Both pieces of scenery leave together while the box is not touched by the test, so the two
    // exits must come from noticing the scenery's movement.
    floor->transform.localPosition = {0, -3, 0};
    wall->transform.localPosition = {3, 0.5f, 0};
    Frames(2);
    EXPECT_EQ(Count(lines, "Box.exit:Floor"), 1) << "moved scenery is tested against a sleeping body";
    EXPECT_EQ(Count(lines, "Box.exit:Wall"), 1);
}

/// Reads the points of its first contact after running `before`, and keeps a copy of the collision.
struct LateReader : Component {
    std::function<void()> before;
    int count = -1;
    float normalY = 0.0f;
    Collision copy;
    void OnCollisionEnter(Collision& c) override {
        if (count >= 0) return;
        // An empty function must not be called, hence the test.
        if (before) before();
        count = c.contactCount();
        normalY = count > 0 ? c.GetContact(0).normal.y : 0.0f;
        copy = c;
    }
};

// The points a callback reads are those of the step that made the contact, even when a callback
// before it rebuilt a body of its pair (Bullet then frees the pair's manifold) and the freed memory
// was taken again (an overlap query's own manifold).
TEST_F(ContactTest, PointsReadAfterACallbackChangedTheWorldAreTheStepsOwn) {
    Floor();
    GameObject* first = DynamicBox("First", {-2, 0.5f, 0}, Vec3(1));
    GameObject* second = DynamicBox("Second", {2, 0.5f, 0}, Vec3(1));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform.localPosition = {0, 5, 0};
    // The ball has no Rigidbody, so it stays at y = 5 as a target for the overlap query, away from
    // the boxes.
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* firstReader = first->AddComponent<LateReader>();
    auto* secondReader = second->AddComponent<LateReader>();
    // The floor and the first box were made first, so their pair is sent first.
    firstReader->before = [&] { second->GetComponent<BoxCollider>()->SetSize(Vec3(0.98f)); };
    // The query makes contact data of its own, while the second box's collision waits to be read.
    // It finds one collider because nothing but the ball is within 1 m of that point.
    secondReader->before = [&] {
        std::vector<Collider*> found;
        Physics::OverlapSphere({0, 5, 0}, 1.0f, found);
        EXPECT_EQ(found.size(), 1u);
    };
    Frames(1);
    for (const LateReader* reader : {firstReader, secondReader}) {
        EXPECT_EQ(reader->count, 4) << reader->gameObject()->name << ": a face on the floor";
        EXPECT_NEAR(reader->normalY, 1.0f, 1e-3f) << reader->gameObject()->name;
    }
    // Further steps replace the contact data of the first one, so the copies must hold their
    // points themselves.
    Frames(3);
    for (const LateReader* reader : {firstReader, secondReader}) {
        EXPECT_EQ(reader->copy.contactCount(), reader->count) << "a copy keeps the points it was given";
        ASSERT_GT(reader->copy.contactCount(), 0);
        EXPECT_NEAR(reader->copy.GetContact(0).normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(ContactTest, TriggerReportsEnterOnceAndExitOnceToBothSides) {
    std::vector<std::string> lines;
    GameObject* volume = StaticBox("Volume", {0, 0, 0}, {4, 1, 4});
    // Turns the solid box into a volume that reports overlaps. It spans y from -0.5 to 0.5, in the
    // path of the ball falling from 3.
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    volume->AddComponent<Journal>()->lines = &lines;
    GameObject* ball = GameObject::Create("Ball");
    ball->transform.localPosition = {0, 3, 0};
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    // Both sides write to the same list; the name at the start of each line tells them apart.
    ball->AddComponent<Journal>()->lines = &lines;
    Frames(100);  // falls through the volume and on
    EXPECT_LT(ball->transform.position().y, -2.0f) << "a trigger does not stop bodies";
    EXPECT_EQ(Count(lines, "Volume.triggerEnter:Ball"), 1);
    EXPECT_EQ(Count(lines, "Volume.triggerExit:Ball"), 1);
    EXPECT_EQ(Count(lines, "Ball.triggerEnter:Volume"), 1);
    EXPECT_EQ(Count(lines, "Ball.triggerExit:Volume"), 1);
    EXPECT_EQ(Count(lines, "Ball.enter:Volume"), 0) << "no contact callbacks for triggers";
}

TEST_F(ContactTest, CallbackThatDestroysTheOtherObjectAtOnceDoesNotBreakTheDispatch) {
    // Removes whatever it touches, the floor included, while the step's callbacks are still being
    // sent. The dispatch must therefore check that a pair's objects still exist before it calls
    // the next listener.
    struct Destroyer : Component {
        int calls = 0;
        void OnCollisionEnter(Collision& c) override {
            ++calls;
            Engine::Get().DestroyImmediate(*c.gameObject());
        }
    };
    std::vector<std::string> lines;
    Floor();
    GameObject* hammer = DynamicBox("Hammer", {0, 0.6f, 0}, Vec3(1));
    auto* destroyer = hammer->AddComponent<Destroyer>();
    GameObject* victim = DynamicBox("Victim", {0, 1.8f, 0}, Vec3(1));
    victim->AddComponent<Journal>()->lines = &lines;
    // The raw pointer is of no use after the object is destroyed, so its end is checked through a
    // Ref.
    Ref<GameObject> victimRef = victim->ref();
    // Something else touches the victim in the same steps, so its pairs sit later in the list.
    DynamicBox("Other", {1.2f, 1.8f, 0}, Vec3(1))->AddComponent<Journal>()->lines = &lines;
    Frames(60);
    EXPECT_FALSE(victimRef);
    EXPECT_GE(destroyer->calls, 1);
    // The other party's name ends a line, so ":Victim" would mean that some listener was told of a
    // contact with the victim.
    for (const std::string& line : lines) EXPECT_EQ(line.find(":Victim"), std::string::npos) << line;
}

TEST_F(ContactTest, CallbackThatSwitchesItsColliderOffRaisesNoExit) {
    struct SwitchOff : Component {
        void OnCollisionEnter(Collision&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
    };
    std::vector<std::string> lines;
    Floor()->AddComponent<Journal>()->lines = &lines;
    GameObject* box = DynamicBox("Box", {0, 1, 0}, Vec3(1));
    // Must be added before the box's Journal: its callback then runs first and switches the
    // collider off, and the Journal after it is the listener that should hear nothing.
    box->AddComponent<SwitchOff>();
    box->AddComponent<Journal>()->lines = &lines;
    Frames(70);
    EXPECT_EQ(Count(lines, "Floor.enter:Box"), 1);
    EXPECT_EQ(Count(lines, "Box.enter:Floor"), 0) << "the box's later components hear nothing once its side is gone";
    // Switching a collider off ends the contact silently, so neither side receives an exit for the
    // enter the floor heard.
    EXPECT_EQ(Count(lines, "Floor.exit:Box"), 0);
    EXPECT_EQ(Count(lines, "Box.exit:Floor"), 0);
    EXPECT_LT(box->transform.position().y, -1.0f) << "without a collider it falls through";
}

TEST_F(ContactTest, AColliderSwitchedOffAndOnBetweenStepsTouchesAnew) {
    std::vector<std::string> lines;
    Floor()->AddComponent<Journal>()->lines = &lines;
    GameObject* box = DynamicBox("Box", {0, 0.5f, 0}, Vec3(1));
    box->AddComponent<Journal>()->lines = &lines;
    Frames(10);
    ASSERT_EQ(Count(lines, "Box.enter:Floor"), 1);
    ASSERT_GT(Count(lines, "Box.stay:Floor"), 0);
    // Drops the first touch, so that the counts below concern just what follows the switch.
    lines.clear();
    BoxCollider* collider = box->GetComponent<BoxCollider>();
    // Off and on with no step between. The collider's old contact is forgotten, not resumed, so
    // the next step reports an enter to both sides and no exit for the earlier one.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(Count(lines, "Box.enter:Floor"), 1);
    EXPECT_EQ(Count(lines, "Floor.enter:Box"), 1);
    EXPECT_EQ(Count(lines, "Box.exit:Floor"), 0);
    ASSERT_FALSE(lines.empty());
    // Counting alone would accept a stay sent before the enter; the first line shows that the
    // contact really begins anew.
    EXPECT_NE(lines.front().find(".enter:"), std::string::npos) << "the first callback after the return: " << lines.front();
}

TEST_F(ContactTest, ABodySwitchedOffAndOnInsideATriggerEntersItAgain) {
    std::vector<std::string> lines;
    GameObject* volume = StaticBox("Volume", {0, 0, 0}, {4, 4, 4});
    volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
    volume->AddComponent<Journal>()->lines = &lines;
    GameObject* crate = DynamicBox("Crate", {0, 0, 0}, Vec3(1));
    // Gravity would pull a dynamic crate out of the volume and raise an exit of its own.
    crate->GetComponent<Rigidbody>()->SetIsKinematic(true);  // stays inside
    crate->AddComponent<Journal>()->lines = &lines;
    Frames(5);
    ASSERT_EQ(Count(lines, "Volume.triggerEnter:Crate"), 1);
    lines.clear();
    BoxCollider* collider = crate->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(Count(lines, "Volume.triggerEnter:Crate"), 1);
    EXPECT_EQ(Count(lines, "Crate.triggerEnter:Volume"), 1);
    // The crate never left the volume, and switching it off is not reported as leaving, so there
    // is an enter without an exit before it.
    EXPECT_EQ(Count(lines, "Volume.triggerExit:Crate"), 0);
}

TEST_F(ContactTest, DestroyedObjectRaisesNoExitOnTheOtherSide) {
    std::vector<std::string> lines;
    Floor()->AddComponent<Journal>()->lines = &lines;
    GameObject* box = DynamicBox("Box", {0, 0.5f, 0}, Vec3(1));
    Frames(5);
    ASSERT_EQ(Count(lines, "Floor.enter:Box"), 1);
    // Takes the box away while it still touches the floor. Unlike a box that is lifted off, a
    // destroyed one leaves no exit for the floor to hear.
    Object::Destroy(box);
    Frames(5);
    EXPECT_EQ(Count(lines, "Floor.exit:Box"), 0);
}

TEST_F(ContactTest, TriggerOnChildOfBodyMovesWithItAndChangesNeitherMassNorCollisions) {
    std::vector<std::string> lines;
    Floor();
    // Serves as the control: same size, mass and starting height as the carrier but no deck, so a
    // difference in their fall could come only from the trigger.
    GameObject* plain = DynamicBox("Plain", {-3, 2, 0}, Vec3(1), 2.0f);
    GameObject* carrier = DynamicBox("Carrier", {3, 2, 0}, Vec3(1), 2.0f);
    GameObject* deck = GameObject::Create("Deck", &carrier->transform);
    deck->transform.localPosition = {0, 1.5f, 0};
    auto* deckVolume = deck->AddComponent<BoxCollider>();
    deckVolume->SetSize({3, 2, 3});
    deckVolume->SetIsTrigger(true);
    GameObject* marker = StaticBox("Marker", {3, 2.5f, 0}, Vec3(0.2f));
    marker->GetComponent<BoxCollider>()->SetIsTrigger(true);
    marker->AddComponent<Journal>()->lines = &lines;
    // The deck has no Rigidbody, so its collider belongs to the body found on its parent.
    EXPECT_EQ(deckVolume->attachedRigidbody(), carrier->GetComponent<Rigidbody>());
    Frames(100);
    EXPECT_NEAR(carrier->transform.position().y, plain->transform.position().y, 1e-4f)
        << "the trigger neither holds the body up nor weighs it down";
    // The volume keeps its offset of 1.5 above the body: with the carrier resting at 0.5, its
    // centre is at about 2.0.
    EXPECT_NEAR(deckVolume->bounds().center().y, carrier->transform.position().y + 1.5f, 1e-3f);
    EXPECT_EQ(Count(lines, "Marker.triggerEnter:Carrier"), 1) << "the deck volume passed the marker";
}

TEST_F(ContactTest, ForcesAddedBetweenStepsActInTheNextStep) {
    GameObject* ball = GameObject::Create("Ball");
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    ball->AddComponent<SphereCollider>();
    Frames(1);
    body->AddForce({10, 0, 0});  // 10 N on 1 kg for one 0.02 s step
    // Adding a force just stores it; velocity changes when a step is taken, here by 10 / 1 * 0.02
    // = 0.2.
    EXPECT_EQ(body->velocity().x, 0.0f);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, 0.2f, 1e-5f);
    Frames(1);
    // A second step without a new force must leave the speed at 0.2; a force that was not cleared
    // would bring it to 0.4.
    EXPECT_NEAR(body->velocity().x, 0.2f, 1e-5f) << "a force lasts one step";
}

}  // namespace
}  // namespace physics_test

