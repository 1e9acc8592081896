/*
 * Pins down how typed fields are read from a JSON object. An absent field gives the caller's
 * fallback, a present field of the right shape is converted, and a present field of the wrong
 * shape throws an error that names the field and what it must be. The error cases are a table of
 * small documents, each paired with the read call that must fail; ErrorOf turns the exception into
 * text that the tests can search.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/PrefabFields.h"

using namespace engine;
using nlohmann::json;

namespace {

/// The message of the runtime_error that `read` throws, or a failure.
template <class Read>
std::string ErrorOf(Read read) {
    // Only std::runtime_error is caught. An exception of the JSON library does not derive from it,
    // so it would escape and fail the test, which shows that bad input has to be turned into the
    // reader's own error.
    try {
        read();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

TEST(PrefabFieldsTest, AbsentFieldsGiveTheFallback) {
    const json document = json::object();
    const PrefabFields fields(document);
    EXPECT_FALSE(fields.Has("mass"));
    EXPECT_EQ(fields.Float("mass", 2.5f), 2.5f);
    EXPECT_EQ(fields.Int("value", -3), -3);
    EXPECT_TRUE(fields.Bool("on", true));
    EXPECT_EQ(fields.String("label", "x"), "x");
    EXPECT_EQ(fields.Vector3("v", Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_EQ(fields.Vector2("v", Vec2(1, 2)), Vec2(1, 2));
    EXPECT_EQ(fields.Color("c", Color::Rgb(0, 1, 0)), Color::Rgb(0, 1, 0));
    EXPECT_TRUE(fields.Raw("anything").is_null());
}

TEST(PrefabFieldsTest, FieldsOfANonObjectAreAllAbsent) {
    // The array does have an element at index 0, but fields are found by key in an object only, so
    // Int gives the fallback 5 and nothing throws.
    const json document = json::array({1, 2});
    const PrefabFields fields(document);
    EXPECT_FALSE(fields.Has("0"));
    EXPECT_EQ(fields.Int("0", 5), 5);
}

TEST(PrefabFieldsTest, PresentFieldsAreRead) {
    // The value 4.0 is a floating-point number in JSON but has no fraction, so Int accepts it as
    // 4. Colours come in four forms here: six or eight hex digits, and three or four channels from
    // 0 to 1.
    const json document = json::parse(R"({"f": 2, "i": 4.0, "n": -7, "b": false, "s": "hi", "v3": [1, 2.5, -3],
        "v2": [0.5, 1], "hex": "#ff0000", "hexa": "#00FF0080", "rgb": [0, 0.5, 1], "rgba": [1, 1, 1, 0],
        "r": [0, 0, 90]})");
    const PrefabFields fields(document);
    EXPECT_EQ(fields.Float("f", 0), 2.0f);
    EXPECT_EQ(fields.Int("i", 0), 4);
    EXPECT_EQ(fields.Int("n", 0), -7);
    EXPECT_FALSE(fields.Bool("b", true));
    EXPECT_EQ(fields.String("s"), "hi");
    EXPECT_EQ(fields.Vector3("v3", Vec3(0)), Vec3(1, 2.5f, -3));
    EXPECT_EQ(fields.Vector2("v2", Vec2(0)), Vec2(0.5f, 1));
    EXPECT_EQ(fields.Color("hex", {}), Color::Rgb(1, 0, 0));
    const Color hexa = fields.Color("hexa", {});
    EXPECT_EQ(hexa.g, 1.0f);
    // The last hex pair is alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(hexa.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(fields.Color("rgb", {}), Color::Rgb(0, 0.5f, 1));
    EXPECT_EQ(fields.Color("rgba", {}).a, 0.0f);
    const Quat expected = QuatFromEuler({0, 0, 90});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(fields.Rotation("r", IdentityQuat()), expected)), 1.0f, 1e-6f);
    EXPECT_EQ(fields.Raw("s"), "hi");
}

struct WrongField {
    const char* label;
    const char* document;  // one field "x"
    // Makes the one read that must throw; its result is ignored.
    std::function<void(const PrefabFields&)> read;
    const char* expected;
};

class PrefabFieldsWrongTypeTest : public ::testing::TestWithParam<WrongField> {};

TEST_P(PrefabFieldsWrongTypeTest, NamesTheFieldAndWhatItMustBe) {
    const json document = json::parse(GetParam().document);
    const PrefabFields fields(document);
    const std::string message = ErrorOf([&] { GetParam().read(fields); });
    EXPECT_NE(message.find("field 'x'"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

// A null value counts as present, so it is an error and does not give the fallback. 3000000000 is
// whole but above the int maximum of 2147483647, so it is refused with the same words as a
// fraction.
INSTANTIATE_TEST_SUITE_P(
    Fields, PrefabFieldsWrongTypeTest,
    ::testing::Values(
        WrongField{"FloatFromString", R"({"x": "1"})", [](auto& f) { f.Float("x", 0); }, "a number"},
        WrongField{"FloatFromNull", R"({"x": null})", [](auto& f) { f.Float("x", 0); }, "a number"},
        WrongField{"IntFromFraction", R"({"x": 1.5})", [](auto& f) { f.Int("x", 0); }, "a whole number"},
        WrongField{"IntTooLarge", R"({"x": 3000000000})", [](auto& f) { f.Int("x", 0); }, "a whole number"},
        WrongField{"IntFromBool", R"({"x": true})", [](auto& f) { f.Int("x", 0); }, "a whole number"},
        WrongField{"BoolFromNumber", R"({"x": 1})", [](auto& f) { f.Bool("x", false); }, "true or false"},
        WrongField{"StringFromNumber", R"({"x": 1})", [](auto& f) { f.String("x"); }, "a string"},
        WrongField{"Vector3TooLong", R"({"x": [1, 2, 3, 4]})", [](auto& f) { f.Vector3("x", {}); }, "3 numbers"},
        WrongField{"Vector3WithString", R"({"x": [1, "2", 3]})", [](auto& f) { f.Vector3("x", {}); }, "3 numbers"},
        WrongField{"Vector2FromObject", R"({"x": {"x": 1}})", [](auto& f) { f.Vector2("x", {}); }, "2 numbers"},
        WrongField{"ColorBadHex", R"({"x": "#12345G"})", [](auto& f) { f.Color("x", {}); }, "#RRGGBB"},
        WrongField{"ColorShortHex", R"({"x": "#fff"})", [](auto& f) { f.Color("x", {}); }, "#RRGGBB"},
        WrongField{"ColorChannelAboveOne", R"({"x": [1.5, 0, 0]})", [](auto& f) { f.Color("x", {}); }, "0 to 1"},
        WrongField{"ColorTwoChannels", R"({"x": [1, 0]})", [](auto& f) { f.Color("x", {}); }, "0 to 1"},
        WrongField{"RotationTwoAngles", R"({"x": [0, 90]})", [](auto& f) { f.Rotation("x", {}); }, "degrees"}),
    [](const auto& info) { return std::string(info.param.label); });

// These are the two ends of the accepted range, so a range check that is off by one would throw
// here.
TEST(PrefabFieldsTest, IntLimitsAreAccepted) {
    const json document = json::parse(R"({"min": -2147483648, "max": 2147483647})");
    const PrefabFields fields(document);
    EXPECT_EQ(fields.Int("min", 0), INT_MIN);
    EXPECT_EQ(fields.Int("max", 0), INT_MAX);
}

TEST(PrefabFieldsTest, ALongWrongValueIsShortenedInTheMessage) {
    const json document = {{"x", std::string(500, 'a')}};
    const PrefabFields fields(document);
    const std::string message = ErrorOf([&] { fields.Int("x", 0); });
    // The value alone has 500 characters, so a message below 150 can only hold a part of it.
    EXPECT_LT(message.size(), 150u) << message;
}

}  // namespace
