#pragma once
// A group header of the mission panel: its title and the arrow that shows
// whether the group is collapsed (90 degrees) or open (0). A press opens or
// collapses the group's rows. A title that names an entry of the string
// table ("Scene_Valley") is shown in the selected locale.
#include <string>

#include "core/foundation/TypeResourcesSceneDuty.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class UIDutyScene : public Behaviour {
 public:
  static constexpr float kCollapsedDegrees = 90;
  static constexpr const char* kTable = "Table";

  bool active = true;  // collapsed: the next press opens the group
  TypeResourcesSceneDuty typeResourcesSceneDuty = TypeResourcesSceneDuty::No_Scene;
  Ref<UiImage> imageSelect;  // the arrow
  Ref<Text> textName;

  game::TypeResourcesSceneDuty SceneDuty() const { return typeResourcesSceneDuty; }

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;

  void Init(TypeResourcesSceneDuty typeResources, const std::string& name);
  void SetDefaultSelect();
  void Click();

 private:
  static void ShowTitle(Text& label, const std::string& name);
  void SetArrow(float degrees);
};

}  // namespace game
