/*
 * Answers time queries from the running engine's clock and keeps no state of its own. Inside a
 * fixed step, deltaTime and time switch to the fixed values, so the same game code works in both
 * kinds of update; the unscaled readings do not switch.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
const Clock& C() { return Engine::Get().clock(); }
}  // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().frameDelta; }
double Time::time() { return C().inFixedStep ? C().fixedTime : C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
double Time::realtimeSinceStartup() { return C().realTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
double Time::fixedTime() { return C().fixedTime; }
double Time::fixedUnscaledTime() { return C().fixedUnscaledTime; }
float Time::timeScale() { return C().timeScale; }
// A negative scale is stored as 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().clock().timeScale = scale < 0.0f ? 0.0f : scale; }
uint64_t Time::frameCount() { return C().frameCount; }
bool Time::inFixedStep() { return C().inFixedStep; }

}  // namespace engine
