/*
 * Runs a group header: Init sets its group, title and collapsed state, and each press turns the
 * arrow and tells the DutyManager to show or hide the group. The arrow and the active flag must
 * change together, as the flag alone decides what the next press does.
 */
#include "meta/missions/UIDutyScene.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "meta/missions/DutyManager.h"

namespace game {

void UIDutyScene::Fields(FieldSet& f) {
  f("active", active);
  f("typeResourcesSceneDuty", typeResourcesSceneDuty);
  f("imageSelect", imageSelect);
  f("textName", textName);
}

void UIDutyScene::Methods(MethodSet& m) { m("Click", &UIDutyScene::Click); }

void UIDutyScene::Init(TypeResourcesSceneDuty typeResources, const std::string& name) {
  active = true;
  typeResourcesSceneDuty = typeResources;
  if (Text* t = textName.get()) ShowTitle(*t, name);
  SetDefaultSelect();
}

void UIDutyScene::ShowTitle(Text& label, const std::string& name) {
  // A title naming an entry of the string table reads in the selected locale, and follows it.
  LocalizeStringEvent* e = label.GetComponent<LocalizeStringEvent>();
  if (!LocalizationSettings::HasEntry(kTable, name)) {
    // The event's reference is cleared before the plain text is written, so the event no longer
    // points at an earlier title's entry.
    if (e) e->SetStringReference({});  // a plain title stays as it is
    label.text = name;
    return;
  }
  if (!e) e = label.gameObject()->AddComponent<LocalizeStringEvent>();
  e->SetStringReference({kTable, name});
  e->RefreshString();
}

void UIDutyScene::SetDefaultSelect() { SetArrow(kCollapsedDegrees); }

// The flag flips last because the arrow and the manager both need its value from before the press.
// After Init it is true: the first press sets 0 degrees, passes true and leaves false; the second
// sets 90 degrees and passes false.
void UIDutyScene::Click() {
  SetArrow(active ? 0 : kCollapsedDegrees);
  if (DutyManager* missions = DutyManager::Instance()) missions->ClickDuty(typeResourcesSceneDuty, active);
  active = !active;
}

void UIDutyScene::SetArrow(float degrees) {
  if (UiImage* arrow = imageSelect.get()) arrow->transform()->SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace game
