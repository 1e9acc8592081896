// Start-up refuses definitions that name a resource the game does not ship.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "engine/resources/Resources.h"
#include "game/app/DefinitionResources.h"
#include "game/definitions/DefinitionError.h"
#include "game/definitions/DefinitionLoader.h"

namespace game {
namespace {

// Reads the definition files from the source tree, apart from the resource root that SetUp
// switches for the lookup of models, particles, sounds and ports.
std::optional<std::string> ReadShipped(const std::string& name) {
    std::ifstream file(std::filesystem::path(QS_SOURCE_DIR) / "resources" / (name + ".json"), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class DefinitionResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole test program. It is saved before the switch and put back
        // in TearDown, or later tests would look up their resources in the wrong place.
        _previousRoot = engine::Resources::root();
        engine::Resources::SetRoot(QS_RESOURCE_DIR);
        definitions = DefinitionLoader::Load(true, &ReadShipped);
    }
    void TearDown() override { engine::Resources::SetRoot(_previousRoot); }

    /// The message of the DefinitionError the check throws, or "" when it passes.
    std::string CheckMessage() const {
        try {
            // The second argument is the level file an error should name. It has to match the mode
            // loaded in SetUp, where true picks the hearts levels.
            CheckDefinitionResources(*definitions, DefinitionLoader::kLevelsHearts);
        } catch (const DefinitionError& error) {
            return error.what();
        }
        return "";
    }

    std::unique_ptr<Definitions> definitions;

private:
    std::filesystem::path _previousRoot;
};

TEST_F(DefinitionResourcesTest, ShippedDefinitionsNameOnlyShippedResources) { EXPECT_EQ(CheckMessage(), ""); }

// One way to break the shipped definitions: `breakIt` changes a single name, and the message must
// then hold both `resource` and `file`.
struct MissingCase {
    const char* name;
    std::function<void(Definitions&)> breakIt;
    const char* resource;
    const char* file;
};

// Adds the parameter to a fixture that already derives from Test. TestWithParam would bring in a
// second Test base.
class MissingResource : public DefinitionResourcesTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResource, StopsStartUpNamingTheResourceAndItsFile) {
    GetParam().breakIt(*definitions);
    const std::string message = CheckMessage();
    // When the check passes, the message is "" and neither text is found, so a missing error fails
    // the test as well.
    EXPECT_NE(message.find(GetParam().resource), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().file), std::string::npos) << message;
}

// The expected paths show how a name becomes a resource: Crane turns into Cargos/Crane, while a
// port's name is used twice, as folder and as file. The quotes make the whole path match, not just
// its beginning.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, MissingResource,
    ::testing::Values(
        MissingCase{"CargoModel", [](Definitions& d) { d.cargoDefinitions.cargoDefinitions.at(2).ModelName = "Crane"; },
                    "\"Cargos/Crane\"", "Definitions/cargos"},
        MissingCase{"FallParticles", [](Definitions& d) { d.cargoDefinitions.cargoDefinitions.at(0).FallParticles = "Fog"; },
                    "\"Particles/Fog\"", "Definitions/cargos"},
        MissingCase{"FallSound", [](Definitions& d) { d.cargoDefinitions.cargoDefinitions.at(0).FallSound = "fall_glass"; },
                    "\"Sounds/fall_glass\"", "Definitions/cargos"},
        MissingCase{"Ship", [](Definitions& d) { d.shipDefinitions.shipDefinitions.at(1).ModelName = "Yacht"; },
                    "\"Ships/Yacht\"", "Definitions/ships"},
        MissingCase{"Port", [](Definitions& d) { d.worldDefinitions.worldDefinitions.at(3).portName = "Atlantis"; },
                    "\"Ports/Atlantis/Atlantis\"", "Definitions/levels_hearts"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty name means no effect or no sound, so it must not be looked up as a resource.
TEST_F(DefinitionResourcesTest, EmptyParticleAndSoundNamesNeedNoResource) {
    definitions->cargoDefinitions.cargoDefinitions.at(0).FallParticles = "";
    definitions->cargoDefinitions.cargoDefinitions.at(0).FallSound = "";
    EXPECT_EQ(CheckMessage(), "");
}

}  // namespace
}  // namespace game
