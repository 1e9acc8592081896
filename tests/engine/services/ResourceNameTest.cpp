/*
 * Checks which resource names are accepted and what the refusal says. One table drives three
 * functions that have to agree: Problem gives the reason, IsValid the yes or no, and Check throws
 * a ResourceError that carries both the name and that reason. A separate test covers how the error
 * prints a name with unprintable bytes.
 */
#include <gtest/gtest.h>

#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceName.h"

using namespace engine;

namespace {

struct NameCase {
    // A std::string, not a char pointer, because one case has a zero byte in the middle of the
    // name.
    std::string name;
    bool valid;
    const char* problemFragment;  // part of the problem text for an invalid name
};

class ResourceNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ResourceNameTest, IsAcceptedOrRejectedWithAReason) {
    const NameCase& c = GetParam();
    const std::string problem = ResourceName::Problem(c.name);
    EXPECT_EQ(ResourceName::IsValid(c.name), c.valid) << c.name << ": " << problem;
    if (c.valid) {
        EXPECT_NO_THROW(ResourceName::Check(c.name));
        // A valid name has no problem text to search, so the rest applies to refused names only.
        return;
    }
    EXPECT_NE(problem.find(c.problemFragment), std::string::npos) << "'" << c.name << "': " << problem;
    try {
        ResourceName::Check(c.name);
        ADD_FAILURE() << "no error for '" << c.name << "'";
    } catch (const ResourceError& error) {
        EXPECT_EQ(error.resourceName(), c.name);
        // The thrown message must contain the text from Problem, so the two cannot drift apart.
        EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << error.what();
    }
}

// The length limit is tested on both sides: kMaxLength characters pass and one more fails. The
// case with a zero byte gives its length, 3, since a string built from the bare literal would end
// after the "a" and be valid. For the accented letter the first of its two bytes, 0xc3, is the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Names, ResourceNameTest,
    ::testing::Values(NameCase{"Definitions/levels", true, ""}, NameCase{"Definitions/levels_hearts", true, ""},
                      NameCase{"Cargos/ContainerMiniNested", true, ""}, NameCase{"Ports/IcyBay/WaterMat_IcyBay", true, ""},
                      NameCase{"UI/MiniWorlds/SunnyHarbor", true, ""}, NameCase{"a", true, ""},
                      NameCase{"fall-wood_2", true, ""}, NameCase{std::string(ResourceName::kMaxLength, 'a'), true, ""},
                      NameCase{"", false, "empty"}, NameCase{"..", false, ".."},
                      NameCase{"Cargos/../../etc/passwd", false, ".."}, NameCase{"Cargos/..", false, ".."},
                      NameCase{"/abs", false, "starts with '/'"}, NameCase{"/", false, "starts with '/'"},
                      NameCase{"a//b", false, "//"}, NameCase{"a/", false, "ends with '/'"},
                      NameCase{"a\\b", false, "'\\'"}, NameCase{"a b", false, "a space"},
                      NameCase{" a", false, "a space"}, NameCase{"a\tb", false, "0x09"},
                      NameCase{"levels.json", false, "'.'"}, NameCase{"./a", false, "'.'"},
                      NameCase{"~/a", false, "'~'"}, NameCase{"a:b", false, "':'"}, NameCase{"a$b", false, "'$'"},
                      NameCase{std::string("a\0b", 3), false, "0x00"}, NameCase{"caf\xc3\xa9", false, "0xc3"},
                      NameCase{std::string(ResourceName::kMaxLength + 1, 'a'), false, "longer"}));

}  // namespace

namespace {

TEST(ResourceErrorTest, UnprintableBytesOfTheNameAreShownEscaped) {
    const std::string name("a\0b\nc", 5);
    const ResourceError error(name, "bad");
    // The zero byte and the line break are shown as \x00 and \x0a, so the message stays on one
    // line and is not cut short, while resourceName() still returns the raw five bytes.
    EXPECT_EQ(std::string(error.what()), "resource 'a\\x00b\\x0ac': bad");
    EXPECT_EQ(error.resourceName(), name);
}

}  // namespace
