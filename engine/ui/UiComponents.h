#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the toolkit's components under their class names ("RectTransform", "Canvas",
/// "CanvasGroup", "Image", "Text", "Button", "Toggle", "Slider", "ScrollView", "RectMask",
/// "GridLayout", "LinearLayout") so that prefabs can name them. RectTransform, Canvas, Image and
/// Text read their fields (see their ReadFields); the controls' references to other components are
/// set in code after loading.
class UiComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
