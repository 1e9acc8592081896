/*
 * Checks how a class name from the cargo data becomes a component on a piece, and which values
 * those components start with. The parameterised test attaches by name to an empty object and
 * compares the exact type; names that match no kind must leave the object untouched. The remaining
 * tests cover a model that already carries its kind, the disarming of a waiting copy, and the
 * construction values that KindAtConstruction restores for the force tests.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "SpecialCargoFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "game/cargo/CargoKinds.h"
#include "game/cargo/ExplosiveCargo.h"
#include "game/cargo/MagneticCargo.h"
#include "game/cargo/MagneticCargoInverted.h"
#include "game/cargo/NestedCargo.h"
#include "game/cargo/StickyCargo.h"
#include "game/cargo/TeleportatingCargo.h"
#include "game/definitions/Definitions.h"

namespace game_test {
namespace {

struct KindCase {
    const char* className;
    const std::type_info* type;  // null: nothing is attached
};

class SpecialCargoKinds : public SpecialCargoFixture, public testing::WithParamInterface<KindCase> {};

TEST_P(SpecialCargoKinds, ABehaviorScriptAttachesExactlyItsClass) {
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    engine::Component* kind = game::CargoKinds::Global().Attach(GetParam().className, *piece);
    if (!GetParam().type) {
        EXPECT_EQ(kind, nullptr);
        EXPECT_TRUE(piece->components().empty());
        // A name without a kind ends here, because the checks below dereference the component.
        return;
    }
    ASSERT_NE(kind, nullptr);
    // typeid on the dereferenced pointer gives the dynamic type, so a related class would not pass
    // for the expected one.
    EXPECT_EQ(typeid(*kind), *GetParam().type);
    EXPECT_EQ(piece->components().size(), 1u);
    // The definitions and the component registry must know the name too; a kind added in one place
    // alone fails here.
    EXPECT_TRUE(game::Definitions::IsKnownBehaviorScript(GetParam().className));
    EXPECT_TRUE(engine::ComponentRegistry::Global().Has(GetParam().className));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialCargoKinds,
    testing::Values(KindCase{"ExplosiveCargo", &typeid(game::ExplosiveCargo)},
                    KindCase{"MagneticCargo", &typeid(game::MagneticCargo)},
                    KindCase{"MagneticCargoInverted", &typeid(game::MagneticCargoInverted)},
                    KindCase{"NestedCargo", &typeid(game::NestedCargo)},
                    KindCase{"StickyCargo", &typeid(game::StickyCargo)},
                    KindCase{"TeleportatingCargo", &typeid(game::TeleportatingCargo)}, KindCase{"", nullptr},
                    KindCase{"TeleportingCargo", nullptr}, KindCase{"explosivecargo", nullptr},
                    KindCase{"NestedCargoBehavior", nullptr}, KindCase{"Softbodify", nullptr}));

TEST_F(SpecialCargoFixture, AModelThatCarriesItsKindKeepsItAndItsCopyOnTheQuayIsSwitchedOff) {
    engine::GameObject* piece = FromPrefab("Cargos/ContainerExplosive", engine::Vec3(0.0f, 1.0f, 0.0f));
    auto* own = piece->GetComponent<game::ExplosiveCargo>();
    ASSERT_NE(own, nullptr);
    // Attaching returns the component the model already has. A second one would make the piece act
    // twice.
    EXPECT_EQ(game::CargoKinds::Global().Attach("ExplosiveCargo", *piece), own);
    EXPECT_EQ(piece->GetComponents<game::ExplosiveCargo>().size(), 1u);
    // The waiting copy settles on the quay without going off.
    engine::GameObject* waiting = FromPrefab("Cargos/ContainerExplosive", engine::Vec3(20.0f, 1.0f, 0.0f));
    // Disarming comes before the body is released, so the landing contact meets a component that
    // is already switched off.
    game::CargoKinds::Global().Disarm(*waiting);
    StaticBox("Quay", engine::Vec3(20.0f, -0.5f, 0.0f), engine::Vec3(6.0f, 1.0f, 6.0f));
    waiting->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    Frames(60);
    EXPECT_FALSE(waiting->GetComponent<game::ExplosiveCargo>()->enabled());
    EXPECT_FALSE(waiting->GetComponent<game::ExplosiveCargo>()->exploded());
    // The quay's top is at y = 0, so a height below 0.6 proves that the piece really landed and
    // that staying unexploded means something.
    EXPECT_LT(waiting->transform.position().y, 0.6f) << "it has come to rest on the quay";
}

TEST_F(SpecialCargoFixture, TheSpecialKindsHaveTheirConstructionValues) {
    // The force tests compute with these numbers, such as 12000 and 10 for the blast, so a change
    // here changes their expected results as well.
    const game::ExplosiveCargo explosive;
    EXPECT_EQ(explosive.radius, 10.0f);
    EXPECT_EQ(explosive.power, 12000.0f);
    EXPECT_FALSE(explosive.exploded());
    const game::MagneticCargo magnet;
    EXPECT_EQ(magnet.radius, 8.0f);
    EXPECT_EQ(magnet.force, 50.0f);
    const game::MagneticCargoInverted repeller;
    EXPECT_EQ(repeller.radius, 5.0f);
    EXPECT_EQ(repeller.force, 100.0f);
    const game::NestedCargo nested;
    EXPECT_EQ(nested.radius, 1.0f);
    EXPECT_EQ(nested.power, 0.0f);
    EXPECT_TRUE(game::StickyCargo().canSetParent());
}

}  // namespace
}  // namespace game_test
