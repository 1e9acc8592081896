/*
 * Binds the UI component types to fixed string names in the registry that the caller passes in.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ShownSoon.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Prefabs find a component by these strings, so changing one breaks the prefabs that use it, while
// renaming the C++ class does not. A new component needs a line here before a prefab can name it.
void UiComponents::Register(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<Slider>("Slider");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<RectMask>("RectMask");
    registry.Register<ShownSoon>("ShownSoon");
    registry.Register<GridLayout>("GridLayout");
    registry.Register<LinearLayout>("LinearLayout");
}

}  // namespace engine
