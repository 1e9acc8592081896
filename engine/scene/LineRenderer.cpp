/*
 * Keeps enabled two-point lines in the scene's list, reads them from prefab data and hands out
 * their ends in world space. The destructor repeats the removal so that no destroyed line stays
 * listed.
 */
#include "engine/scene/LineRenderer.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/scene/SceneList.h"

namespace engine {

Vec3 LineRenderer::WorldPosition(int index) const {
    const Vec3 point = GetPosition(index);
    return useWorldSpace ? point : transform().TransformPoint(point);
}

void LineRenderer::ReadFields(const PrefabFields& fields) {
    if (fields.Has("positions")) {
        const auto& raw = fields.Raw("positions");
        if (!raw.is_array() || raw.size() != 2) throw std::runtime_error("LineRenderer: \"positions\" must hold two points");
        for (int i = 0; i < 2; ++i) {
            const auto& p = raw[i];
            if (!p.is_array() || p.size() != 3) throw std::runtime_error("LineRenderer: a position must be [x, y, z]");
            positions[i] = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        }
    }
    // The end's own colour wins, then the shared "color", then the current value.
    startColor = fields.Color("startColor", fields.Color("color", startColor));
    endColor = fields.Color("endColor", fields.Color("color", endColor));
    // Must run before the two separate widths, which can then override one end: width 0.5 with
    // endWidth 0 gives 0.5 at point 0 and 0 at point 1.
    if (fields.Has("width")) SetWidth(fields.Float("width", startWidth));
    startWidth = fields.Float("startWidth", startWidth);
    endWidth = fields.Float("endWidth", endWidth);
    useWorldSpace = fields.Bool("useWorldSpace", useWorldSpace);
}

void LineRenderer::OnEnable() { SceneList<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { SceneList<LineRenderer>::Remove(this); }
LineRenderer::~LineRenderer() { SceneList<LineRenderer>::Remove(this); }

}  // namespace engine
