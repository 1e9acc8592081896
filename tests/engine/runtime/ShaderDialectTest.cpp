#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/render/GlRenderer.h"
#include "engine/render/GlShader.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

/// A desktop context compiles GLSL ES 3.00 too where the driver has ES 3 compatibility (Mesa has),
/// with the ES rules for precision: the phone's and the browser's programs are checked here.
class ShaderDialects : public ::testing::TestWithParam<GlShader::Dialect> {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 64;
        options.height = 64;
        std::string error;
        window = Window::Open(options, &error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        if (GetParam() == GlShader::Dialect::Es300 && !epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
            GTEST_SKIP() << "this driver compiles no GLSL ES 3.00";
    }
    std::unique_ptr<Window> window;
};

std::string DialectName(const ::testing::TestParamInfo<GlShader::Dialect>& info) {
    return info.param == GlShader::Dialect::Es300 ? "Es300" : "Desktop330";
}

}  // namespace

TEST_P(ShaderDialects, EveryRendererProgramCompilesAndLinks) {
    for (const GlRenderer::ProgramSource& program : GlRenderer::ProgramSources()) {
        SCOPED_TRACE(program.name);
        std::unique_ptr<GlShader> shader;
        try {
            shader = std::make_unique<GlShader>(program.name, program.vertex, program.fragment, GetParam());
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_NE(shader->program(), 0u);
    }
}

// A uniform both stages declare: ES's default int precision differs between the stages, which a
// linker must refuse unless the header sets it for both.
TEST_P(ShaderDialects, AnIntUniformSharedByBothStagesLinks) {
    const char* vertex = "uniform int uMode;\nvoid main() { gl_Position = vec4(float(uMode)); }\n";
    const char* fragment = "uniform int uMode;\nout vec4 color;\nvoid main() { color = vec4(float(uMode)); }\n";
    EXPECT_NO_THROW(GlShader("shared int", vertex, fragment, GetParam()));
}

TEST_P(ShaderDialects, ACompileErrorNamesTheProgramAndItsStage) {
    const char* vertex = "void main() { gl_Position = vec4(0.0); }\n";
    try {
        GlShader("broken", vertex, "void main() { this is not glsl; }\n", GetParam());
        FAIL() << "a broken fragment stage compiled";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("broken fragment shader"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, ShaderDialects,
                         ::testing::Values(GlShader::Dialect::Desktop330, GlShader::Dialect::Es300), DialectName);
