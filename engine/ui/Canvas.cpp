/*
 * Fits screen-space canvases to the window and lists root canvases in drawing order. Constructors
 * enter each canvas in a shared list of plain pointers and the destructor takes it out, so
 * CollectRootCanvases can filter and sort that list without owning anything.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}
}  // namespace

Canvas::Canvas() : _creationSerial(NextSerial()) { AllCanvases().push_back(this); }

// A copy registers itself and takes a new serial, so at equal sortOrder it draws after its source.
// The scale factor is not copied.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      renderMode(other.renderMode),
      referenceResolution(other.referenceResolution),
      sortOrder(other.sortOrder),
      _creationSerial(NextSerial()) {
    AllCanvases().push_back(this);
}

Canvas::~Canvas() { std::erase(AllCanvases(), this); }

float Canvas::ScaleFactorFor(int windowWidth, int windowHeight) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // The smaller ratio keeps the whole reference area visible: 1920x1080 in a 1280x1080 window
    // gives min(0.667, 1) = 0.667.
    float scale = std::min(windowWidth / referenceResolution.x, windowHeight / referenceResolution.y);
    // A window of zero size would give 0, and FitToWindow divides by the result.
    return scale > 0.0f ? scale : 1.0f;
}

void Canvas::FitToWindow(int windowWidth, int windowHeight) {
    if (!isScreenSpace()) {
        _scaleFactor = 1.0f;
        return;
    }
    _scaleFactor = ScaleFactorFor(windowWidth, windowHeight);
    RectTransform& rect = rectTransform();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.5f);
    rect.anchoredPosition = Vec2(0.0f);
    // Size in canvas units, which the scale below turns back into window pixels: 1280x1080 at
    // 0.667 becomes 1920x1620.
    rect.sizeDelta = Vec2(windowWidth, windowHeight) / _scaleFactor;
    Transform& own = transform();
    own.localPosition = Vec3(windowWidth * 0.5f, windowHeight * 0.5f, 0.0f);
    own.localRotation = IdentityQuat();
    own.localScale = Vec3(_scaleFactor, _scaleFactor, 1.0f);
}

bool Canvas::isRootCanvas() const {
    GameObject* owner = gameObject();
    // The list holds every constructed canvas, so those without an owner, on assets or inactive
    // are dropped here.
    if (!owner || owner->isAsset() || !isActiveAndEnabled()) return false;
    for (Transform* at = owner->transform.parent(); at; at = at->parent())
        if (at->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::CollectRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : AllCanvases())
        if (canvas->isRootCanvas()) out.push_back(canvas);
    auto drawsBefore = [](const Canvas* a, const Canvas* b) {
        // World-space canvases come first, so screen-space ones draw over them; the serial settles
        // equal sortOrder, oldest first.
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->_creationSerial < b->_creationSerial;
    };
    // Insertion sort: a handful of canvases, and unlike std::stable_sort it needs no buffer, so the
    // per-frame layout and hit test allocate nothing.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && drawsBefore(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void Canvas::Awake() {
    if (isScreenSpace() && Engine::IsRunning()) FitToWindow(Engine::Get().screenWidth(), Engine::Get().screenHeight());
}

void Canvas::ReadFields(const PrefabFields& fields) {
    std::string mode = fields.String("renderMode", "ScreenSpace");
    // Any text but "WorldSpace" means screen space, and a missing renderMode resets to it, while
    // the other fields keep their current values.
    renderMode = mode == "WorldSpace" ? RenderMode::WorldSpace : RenderMode::ScreenSpace;
    referenceResolution = fields.Vector2("referenceResolution", referenceResolution);
    sortOrder = fields.Int("sortOrder", sortOrder);
}

}  // namespace engine
