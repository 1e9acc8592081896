#pragma once

namespace engine {
class Scene;
}

namespace game {

/// The first scene: the application's bootstrap object.
void BuildBootstrapScene(engine::Scene& scene);

}  // namespace game
