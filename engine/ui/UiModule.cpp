/*
 * Connects the UI to the engine: it enters the component types in the type registry under their
 * names and adds the system that runs them.
 */
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  // Authored data knows this class by the shorter name, so changing the string would break data
  // that uses it.
  r.Register<UiImage>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Slider>("Slider");
  r.Register<InputField>("InputField");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Register<GridLayoutGroup>("GridLayoutGroup");
  r.Register<EventTrigger>("EventTrigger");
}

void InstallUiSystems(const RunOptions&) {
  // The lookup makes a repeated call harmless: an engine that already has a UiSystem keeps it and
  // gets no second one.
  if (!Engine::Get().GetSystem<UiSystem>()) Engine::Get().AddSystem(std::make_unique<UiSystem>());
}

}  // namespace engine
