/*
 * Loads prefabs from JSON files written by each test and checks the object trees that come out.
 * The fixture registers two component types and points the resource root at a temporary folder; a
 * test then writes its documents, loads one by name and looks at the result or at the error text.
 * A loaded prefab is an inert template that the running engine keeps, and Instantiate makes live
 * copies of it. The error tests check that a message leads to the prefab, the object and the field
 * at fault.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "TempDirectory.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PrefabFields.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

/// A component with one field of each kind a prefab gives.
struct TestCrate : Component {
    float mass = 1.0f;
    int value = 0;
    bool fragile = false;
    std::string label = "none";
    Vec3 offset{0.0f};
    Color tint = Color::Rgb(1, 1, 1);

    // Each read passes the member's current value as the fallback, so a key that the document
    // leaves out keeps the default above. The Keel crate in kShip relies on this, as it gives no
    // fields at all.
    void ReadFields(const PrefabFields& fields) {
        mass = fields.Float("mass", mass);
        value = fields.Int("value", value);
        fragile = fields.Bool("fragile", fragile);
        label = fields.String("label", label);
        offset = fields.Vector3("offset", offset);
        tint = fields.Color("tint", tint);
    }
    // Counts wake-ups, which lets the tests tell a template (0) from a live instance (1).
    void Awake() override { ++awakeCount_; }
    int awakeCount_ = 0;
};

// Has no ReadFields, so it shows that a component without any fields can be registered and loaded
// too.
struct TestMarker : Component {};

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class PrefabLoaderTest : public testing_support::EngineFixture {
protected:
    // The base class goes first. The component names must be registered before any load, because a
    // document refers to its components by these strings.
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Global().Register<TestCrate>("TestCrate");
        ComponentRegistry::Global().Register<TestMarker>("TestMarker");
        // The root is a subfolder, not the temporary directory itself, so that a test can place a
        // file just outside it.
        root = directory.path() / "resources";
        std::filesystem::create_directories(root);
        Resources::SetRoot(root);
    }
    // The root is not tied to the fixture, so it is put back before the temporary folder goes
    // away; a later test would otherwise look for its resources in a deleted folder.
    void TearDown() override {
        Resources::SetRoot(Resources::DefaultRoot());
        EngineFixture::TearDown();
    }
    // The name may hold slashes: "Ships/Tugboat" becomes Ships/Tugboat.prefab.json under the root,
    // and WriteText makes the Ships folder.
    void WritePrefab(const std::string& name, const std::string& json) {
        WriteText(root / (name + ".prefab.json"), json);
    }
    // Only ResourceError is caught, so a load that fails with any other exception type fails the
    // test. A load that succeeds is recorded as a failure and gives an empty text, after which the
    // caller's searches fail as well.
    std::string ErrorLoading(const std::string& name) {
        try {
            Resources::LoadPrefab(name);
        } catch (const ResourceError& error) {
            return error.what();
        }
        ADD_FAILURE() << "no ResourceError for " << name;
        return {};
    }

    testing_support::TempDirectory directory;
    std::filesystem::path root;
};

// Three levels deep: Ship holds Hull and Deck, and Hull holds Keel. Keel is inactive and has its
// own tag, which the tests use to check that inactive objects are neither woken nor found.
constexpr const char* kShip = R"({
  "name": "Ship",
  "tag": "Ship",
  "layer": 3,
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "components": [
    {"type": "TestCrate", "mass": 2.5, "value": 7, "fragile": true, "label": "hull",
     "offset": [0, 1, 0], "tint": "#FF800080"}
  ],
  "children": [
    {"name": "Hull", "position": [0, -1, 0],
     "components": [{"type": "TestMarker"}],
     "children": [
       {"name": "Keel", "tag": "Water", "active": false, "components": [{"type": "TestCrate"}]}
     ]},
    {"name": "Deck"}
  ]
})";

TEST_F(PrefabLoaderTest, BuildsAnInertTemplateTreeWithFields) {
    WritePrefab("Ships/Tugboat", kShip);
    GameObject* ship = Resources::LoadPrefab("Ships/Tugboat");
    ASSERT_NE(ship, nullptr);
    EXPECT_TRUE(ship->isAsset());
    EXPECT_EQ(ship->name, "Ship");
    EXPECT_EQ(ship->tag, "Ship");
    EXPECT_EQ(ship->layer, 3);
    EXPECT_EQ(ship->transform.localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(ship->transform.localScale, Vec3(2, 2, 2));
    const Quat expected = QuatFromEuler({0, 90, 0});
    // The absolute value is needed because a quaternion and its negative turn an object the same
    // way.
    EXPECT_NEAR(std::abs(glm::dot(ship->transform.localRotation, expected)), 1.0f, 1e-6f);

    auto* crate = ship->GetComponent<TestCrate>();
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->mass, 2.5f);
    EXPECT_EQ(crate->value, 7);
    EXPECT_TRUE(crate->fragile);
    EXPECT_EQ(crate->label, "hull");
    EXPECT_EQ(crate->offset, Vec3(0, 1, 0));
    // The tint "#FF800080" splits into FF, 80, 00 and 80, so green and alpha are both 128 / 255,
    // about 0.502.
    EXPECT_NEAR(crate->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(crate->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(crate->awakeCount_, 0) << "a template never wakes";

    // Only direct children count: Hull and Deck make 2, and Keel is reached by path through Hull.
    // ASSERT is used because GetChild(1) below needs the second child.
    ASSERT_EQ(ship->transform.childCount(), 2);
    Transform* keel = ship->transform.Find("Hull/Keel");
    ASSERT_NE(keel, nullptr);
    EXPECT_TRUE(keel->gameObject().isAsset());
    EXPECT_FALSE(keel->gameObject().activeSelf());
    EXPECT_NE(ship->transform.Find("Hull")->gameObject().GetComponent<TestMarker>(), nullptr);
    EXPECT_EQ(ship->transform.GetChild(1)->gameObject().name, "Deck");
    EXPECT_EQ(GameObject::Find("Ship"), nullptr) << "templates are not scene objects";
}

TEST_F(PrefabLoaderTest, InstancesAreLiveCopies) {
    WritePrefab("Ships/Tugboat", kShip);
    // Instantiate copies the whole tree. The copy is in the scene and awake by the time the call
    // returns, so no frame has to run before the checks.
    GameObject* instance = Object::Instantiate(*Resources::LoadPrefab("Ships/Tugboat"));
    EXPECT_FALSE(instance->isAsset());
    EXPECT_EQ(GameObject::Find("Ship"), instance);
    EXPECT_EQ(instance->GetComponent<TestCrate>()->awakeCount_, 1);
    EXPECT_EQ(instance->GetComponent<TestCrate>()->label, "hull");
    Transform* keel = instance->transform.Find("Hull/Keel");
    ASSERT_NE(keel, nullptr);
    // Keel was switched off in the document and the copy keeps that state, so its crate has not
    // been woken, and the tag search two lines on finds nothing although the object exists.
    EXPECT_FALSE(keel->gameObject().activeInHierarchy());
    EXPECT_EQ(keel->gameObject().GetComponent<TestCrate>()->awakeCount_, 0) << "inactive: not woken";
    EXPECT_EQ(GameObject::FindWithTag("Water"), nullptr);
    EXPECT_TRUE(instance->transform.Find("Hull")->gameObject().activeInHierarchy());
}

TEST_F(PrefabLoaderTest, TemplatesAreCachedPerEngine) {
    WritePrefab("Cargos/Barrel", R"({"components": [{"type": "TestMarker"}]})");
    GameObject* first = Resources::LoadPrefab("Cargos/Barrel");
    EXPECT_EQ(Resources::LoadPrefab("Cargos/Barrel"), first);
    EXPECT_EQ(first->name, "Barrel") << "the root is named after the resource by default";

    // The Ref follows the object's lifetime, so it can be asked about the template after the
    // engine is gone, when the raw pointer first must no longer be used.
    Ref<GameObject> old = first->ref();
    // Reset first, then create: a plain assignment would build the new engine while the old one
    // still exists.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_FALSE(old);
    // The file is loaded anew for the second engine. A cache that outlived the first engine would
    // hand back a pointer to a destroyed object here.
    GameObject* again = Resources::LoadPrefab("Cargos/Barrel");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
    EXPECT_NE(again->GetComponent<TestMarker>(), nullptr);
}

// An entry with a "prefab" key starts as a copy of that prefab, and the other keys of the entry
// are then applied on top of it.
TEST_F(PrefabLoaderTest, IncludesAnotherPrefabWithOverrides) {
    WritePrefab("Cargos/Barrel", R"({"tag": "Cargo", "scale": [1, 2, 1],
        "components": [{"type": "TestCrate", "value": 4}],
        "children": [{"name": "Lid"}]})");
    // The same prefab is included twice with different overrides, so a change that leaked from one
    // copy into the other, or into the shared template, would show up below.
    WritePrefab("Ships/Deck", R"({"children": [
        {"prefab": "Cargos/Barrel", "position": [5, 0, 0]},
        {"prefab": "Cargos/Barrel", "name": "Second", "components": [{"type": "TestMarker"}]}
      ]})");
    GameObject* deck = Resources::LoadPrefab("Ships/Deck");
    ASSERT_EQ(deck->transform.childCount(), 2);
    GameObject& barrel = deck->transform.GetChild(0)->gameObject();
    EXPECT_EQ(barrel.name, "Barrel");
    EXPECT_EQ(barrel.tag, "Cargo");
    EXPECT_TRUE(barrel.isAsset());
    // The position comes from the include and the scale on the next line from Barrel's own
    // document, so an override replaces only the keys it names.
    EXPECT_EQ(barrel.transform.localPosition, Vec3(5, 0, 0));
    EXPECT_EQ(barrel.transform.localScale, Vec3(1, 2, 1)) << "what the include does not override stays";
    EXPECT_EQ(barrel.GetComponent<TestCrate>()->value, 4);
    EXPECT_NE(barrel.transform.Find("Lid"), nullptr);
    GameObject& second = deck->transform.GetChild(1)->gameObject();
    EXPECT_EQ(second.name, "Second");
    // The include adds its component to the copy.
    EXPECT_NE(second.GetComponent<TestMarker>(), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Cargos/Barrel")->name, "Barrel") << "the included template is untouched";
    // The first copy was moved to (5, 0, 0). The template still sits at the origin, so the
    // override was applied to the copy alone.
    EXPECT_EQ(Resources::LoadPrefab("Cargos/Barrel")->transform.localPosition, Vec3(0));
}

// The message spells out the chain from the first prefab to the one that closes the loop: A
// includes B, and B asks for A while A is still being loaded.
TEST_F(PrefabLoaderTest, AnIncludeCycleIsAnError) {
    WritePrefab("Loop/A", R"({"children": [{"prefab": "Loop/B"}]})");
    WritePrefab("Loop/B", R"({"children": [{"prefab": "Loop/A"}]})");
    const std::string message = ErrorLoading("Loop/A");
    EXPECT_NE(message.find("includes itself (Loop/A -> Loop/B -> Loop/A)"), std::string::npos) << message;
    // Loop/A now has a correct document without children. Had the failed attempt been remembered,
    // this load would fail again or give a half-built tree.
    WritePrefab("Loop/A", R"({"name": "Fixed"})");
    EXPECT_EQ(Resources::LoadPrefab("Loop/A")->name, "Fixed") << "a failed load is not cached";
}

struct BadPrefab {
    const char* label;
    const char* document;
    // Pieces rather than the full message, so the wording around them can change without breaking
    // the tests.
    std::vector<std::string> fragments;  // each must appear in the error message
};

// Takes the parameter through WithParamInterface because PrefabLoaderTest already brings in the
// test base class.
class BadPrefabTest : public PrefabLoaderTest, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(BadPrefabTest, NamesThePrefabTheObjectAndTheProblem) {
    // Each document is saved as Ships/Bad. A root that gives no name is called after the last part
    // of the resource name, which is why the table below expects paths such as 'Bad' and
    // 'Bad/Missing'.
    WritePrefab("Ships/Bad", GetParam().document);
    const std::string message = ErrorLoading("Ships/Bad");
    EXPECT_NE(message.find("resource 'Ships/Bad'"), std::string::npos) << message;
    for (const std::string& fragment : GetParam().fragments)
        EXPECT_NE(message.find(fragment), std::string::npos) << "missing '" << fragment << "' in: " << message;
}

// Object paths run from the root down, as in 'Root/Hull'. A component without a type cannot be
// named, so its index is expected instead. An included child without a name goes by the last part
// of the prefab it asks for, so a missing Cargos/Missing is reported at 'Bad/Missing' together
// with the resource that was not found.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadPrefabTest,
    ::testing::Values(
        BadPrefab{"UnknownType",
                  R"({"name": "Root", "children": [{"name": "Hull", "components": [{"type": "NoSuchThing"}]}]})",
                  {"object 'Root/Hull'", "unknown component type 'NoSuchThing'"}},
        BadPrefab{"FieldOfWrongType", R"({"components": [{"type": "TestCrate", "mass": "heavy"}]})",
                  {"object 'Bad'", "component 'TestCrate'", "field 'mass' must be a number"}},
        BadPrefab{"FractionalInt", R"({"components": [{"type": "TestCrate", "value": 2.5}]})",
                  {"field 'value' must be a whole number"}},
        BadPrefab{"ShortPosition", R"({"position": [1, 2]})", {"field 'position'"}},
        BadPrefab{"RotationAsString", R"({"rotation": "up"})", {"field 'rotation'"}},
        BadPrefab{"ActiveAsNumber", R"({"active": 1})", {"field 'active'"}},
        BadPrefab{"MisspelledKey", R"({"positon": [1, 2, 3]})", {"unknown key 'positon'"}},
        BadPrefab{"ChildrenNotArray", R"({"children": {"name": "x"}})", {"'children' must be an array"}},
        BadPrefab{"ChildNotObject", R"({"children": [3]})", {"must be a JSON object"}},
        BadPrefab{"ComponentsNotArray", R"({"components": "TestCrate"})", {"'components' must be an array"}},
        BadPrefab{"ComponentWithoutType", R"({"components": [{"mass": 1}]})", {"component 0", "\"type\""}},
        BadPrefab{"DocumentIsArray", R"([{"name": "x"}])", {"one JSON object"}},
        BadPrefab{"NotJson", R"({"name": "x",)", {"not valid JSON"}},
        BadPrefab{"IncludeWithBadName", R"({"children": [{"prefab": "../x"}]})", {"'..'"}},
        BadPrefab{"IncludeNotString", R"({"children": [{"prefab": 3}]})", {"'prefab' must be"}},
        BadPrefab{"IncludeMissing", R"({"children": [{"prefab": "Cargos/Missing"}]})",
                  {"object 'Bad/Missing'", "resource 'Cargos/Missing': not found"}},
        BadPrefab{"IncludesItself", R"({"prefab": "Ships/Bad"})", {"includes itself"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrefabLoaderTest, AMissingPrefabNamesWhereItLooked) {
    const std::string message = ErrorLoading("Cargos/Nothing");
    EXPECT_NE(message.find("not found"), std::string::npos) << message;
    EXPECT_NE(message.find("Nothing.prefab.json"), std::string::npos) << message;
}

TEST_F(PrefabLoaderTest, BadPrefabNamesAreRejectedBeforeAnyFileIsRead) {
    // The file really exists one level above the root, so a loader that just joined root and name
    // would find it and the first load would succeed.
    WriteText(directory.path() / "escape.prefab.json", R"({"name": "outside"})");
    EXPECT_THROW(Resources::LoadPrefab("../escape"), ResourceError);
    EXPECT_THROW(Resources::LoadPrefab("/escape"), ResourceError);
}

TEST_F(PrefabLoaderTest, RunawayNestingIsAnErrorNotACrash) {
    std::string document = R"({"name": "n")";
    // Each round opens one more child inside the last one, and the next loop closes them with the
    // same count. With one round the text is {"name": "n", "children": [{"name": "n"}]}, so the
    // two counts must stay equal or the document is no longer valid JSON and fails for another
    // reason.
    for (int i = 0; i < 100; ++i) document += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 100; ++i) document += "}]";
    document += "}";
    WritePrefab("Deep", document);
    // The JSON itself is well formed, so the error has to come from a depth limit that lies below
    // these 100 levels.
    EXPECT_NE(ErrorLoading("Deep").find("nested deeper"), std::string::npos);
}

}  // namespace
