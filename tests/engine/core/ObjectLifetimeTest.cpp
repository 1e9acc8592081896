/*
 * Checks when objects and components come alive, when they are destroyed and how they are looked
 * up, driven frame by frame through the fixture. Changes that are deferred are followed by Frames
 * or Seconds before the result is read, and Ref handles are tested afterwards because they turn
 * false once their target is gone. Counter supplies the evidence for copying and for hook order,
 * while the small empty components serve as things to find, require or remove.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// The value shows whether a copy carries component state. The journal is borrowed, not owned: it
// must outlive the component, because OnDestroy still writes to it, and with the default null the
// hooks record nothing.
struct Counter : Component {
    int value = 0;
    std::vector<std::string>* journal = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (journal) journal->push_back(gameObject()->name + "." + what);
    }
};

struct Body : Component {};
struct Box : Component {};
// Declares what must sit beside it: adding a Hull also adds a Body and a Box where the object
// lacks them.
struct Hull : Component {
    using Requires = std::tuple<Body, Box>;
};

class ObjectLifetimeTest : public testing_support::EngineFixture {};

TEST_F(ObjectLifetimeTest, DestroyTakesEffectAtEndOfFrameAndRefsGoFalse) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform);
    Ref<GameObject> parentRef = parent->ref();
    // The handle is to the child's component, not to the parent, so it can turn false only if
    // destruction reaches down the hierarchy and into components.
    Ref<Counter> childCounter = MakeRef(child->AddComponent<Counter>());

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childCounter) << "children and their components go with the parent";
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(ObjectLifetimeTest, DestroyAfterDelayUsesGameTime) {
    // A Ref is kept instead of a raw pointer because the object goes away during the test and must
    // still be asked about afterwards.
    Ref<GameObject> text = GameObject::Create("text")->ref();
    Object::Destroy(text.Get(), 1.0f);
    // The delay is 1.0 s. 0.9 s pass here, the 5 s at time scale zero add nothing, and the final
    // 0.2 s bring the total to 1.1 s, just past the delay.
    Seconds(0.9);
    EXPECT_TRUE(text);
    Time::SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_TRUE(text) << "a paused game does not run out the delay";
    Time::SetTimeScale(1.0f);
    Seconds(0.2);
    EXPECT_FALSE(text);
}

TEST_F(ObjectLifetimeTest, FindByNameAndTagSkipsInactiveObjects) {
    GameObject* water = GameObject::Create("Sea");
    water->tag = "Water";
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->tag = "Water";
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Water"), water);
    // Both objects carry the tag, so a count of one proves the inactive one was left out.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Water").size(), 1u);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Sea"), water);
}

TEST_F(ObjectLifetimeTest, InstantiateDeepCopiesAndKeepsTheName) {
    GameObject* original = GameObject::Create("ContainerShort");
    original->tag = "Cargo";
    original->AddComponent<Counter>()->value = 7;
    GameObject::Create("Marker", &original->transform)->AddComponent<Counter>()->value = 3;

    GameObject* copy = Object::Instantiate(*original, Vec3(5, 15, 0), IdentityQuat());
    EXPECT_EQ(copy->name, "ContainerShort");
    EXPECT_EQ(copy->tag, "Cargo");
    // Different addresses show that the copy owns its component; the equal values after it are
    // then copied state and not a shared object.
    EXPECT_NE(copy->GetComponent<Counter>(), original->GetComponent<Counter>());
    EXPECT_EQ(copy->GetComponent<Counter>()->value, 7);
    ASSERT_EQ(copy->transform.childCount(), 1);
    EXPECT_EQ(copy->transform.GetChild(0)->gameObject().GetComponent<Counter>()->value, 3);
    EXPECT_FLOAT_EQ(copy->transform.position().y, 15.0f);

    Object::Destroy(copy);
    Frames(1);
    EXPECT_EQ(original->GetComponent<Counter>()->value, 7) << "the original is untouched";
}

TEST_F(ObjectLifetimeTest, LifecycleHooksRunInOrder) {
    std::vector<std::string> journal;
    GameObject* object = GameObject::Create("o");
    // Switched off before the component is added, so that the journal can be attached before Awake
    // has a chance to run. Otherwise the first entries could be missing.
    object->SetActive(false);
    auto* counter = object->AddComponent<Counter>();
    counter->journal = &journal;
    EXPECT_TRUE(journal.empty()) << "an inactive object's components wait to wake";
    object->SetActive(true);
    Frames(1);
    // Deactivating first produces OnDisable here, and the later destruction must then add
    // OnDestroy without a second OnDisable. The exact comparison with five entries would catch a
    // repeat.
    object->SetActive(false);
    Object::Destroy(object);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(ObjectLifetimeTest, RequiredComponentsAreAddedOnceAndComponentsComeAndGo) {
    GameObject* ship = GameObject::Create("ship");
    ship->AddComponent<Body>();
    // Body is already there, so this adds just the missing Box; the count of one Body below guards
    // against a duplicate.
    ship->AddComponent<Hull>();
    EXPECT_EQ(ship->GetComponents<Body>().size(), 1u);
    EXPECT_NE(ship->GetComponent<Box>(), nullptr);

    ship->RemoveComponent(ship->GetComponent<Box>());
    Frames(1);
    EXPECT_EQ(ship->GetComponent<Box>(), nullptr);
}

TEST_F(ObjectLifetimeTest, ComponentsInChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform);
    GameObject* hidden = GameObject::Create("hidden", &root->transform);
    hidden->SetActive(false);
    child->AddComponent<Box>();
    hidden->AddComponent<Box>();
    // By default the search passes over inactive objects and finds the child's Box; with true it
    // includes the hidden one as well, giving two.
    EXPECT_EQ(root->GetComponentsInChildren<Box>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Box>(true).size(), 2u);
    root->AddComponent<Body>();
    // The child has no Body of its own, so the search has to climb to the root.
    EXPECT_EQ(child->GetComponentInParent<Body>(), root->GetComponent<Body>());
}

}  // namespace

namespace {

struct ChildProbe : engine::Component {};
// Records, from inside its own OnEnable, whether a child component can already be found. The flag
// stays false both when the child is not yet active and when the hook never runs.
struct ParentProbe : engine::Component {
    bool sawChildActive = false;
    void OnEnable() override {
        sawChildActive = gameObject()->GetComponentInChildren<ChildProbe>() != nullptr;
    }
};

TEST_F(ObjectLifetimeTest, ParentOnEnableSeesItsChildrenActive) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject::Create("child", &parent->transform)->AddComponent<ChildProbe>();
    auto* probe = parent->AddComponent<ParentProbe>();
    // No frame is run before the check, so OnEnable has to be called within SetActive, after the
    // children count as active.
    parent->SetActive(true);
    EXPECT_TRUE(probe->sawChildActive);
}

}  // namespace
