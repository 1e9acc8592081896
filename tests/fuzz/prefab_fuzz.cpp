// The prefab loader's promise: any document gives a template tree or one ResourceError.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/ResourceError.h"

namespace {

// Reads one field of each of four kinds, so that documents reach the loader's conversions for
// numbers, vectors, colours and strings. Each member's present value is the fallback passed along.
struct Probe : engine::Component {
    float mass = 1.0f;
    engine::Vec3 size{1.0f};
    engine::Color color;
    std::string label;
    void ReadFields(const engine::PrefabFields& fields) {
        mass = fields.Float("mass", mass);
        size = fields.Vector3("size", size);
        color = fields.Color("color", color);
        label = fields.String("label", label);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        r.Register<Probe>("Probe");
        return r;
    }();
    // With exceptions turned off, text that is not JSON comes back as a discarded value, and the
    // input ends there.
    const nlohmann::json document =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (document.is_discarded()) return 0;
    engine::Engine engine;
    // Includes are refused with the same error type that the loader may raise, so they end in the
    // catch below.
    engine::PrefabLoader loader("Fuzz/Prefab", registry, [](const std::string& name) -> engine::GameObject* {
        throw engine::ResourceError(name, "includes are not available here");
    });
    try {
        // A null result without an error aborts, and any other exception type escapes the catch
        // and stops the run.
        if (!loader.Build(document)) std::abort();
    } catch (const engine::ResourceError&) {
    }
    return 0;
}
