/*
 * Measures mission texts against the boxes of the labels that will show them and passes the error
 * list on to each measurement. One pass over the mission table covers the row template and the
 * details marker; a second pass over the scene nodes covers the header template. A label that
 * cannot be reached is skipped without an error here.
 */
#include "meta/missions/DutyTextCheck.h"

#include <fmt/format.h>

#include "engine/locale/LabelFit.h"
#include "engine/locale/LocalizationSettings.h"
#include "meta/missions/DutyManager.h"
#include "meta/missions/SODuty.h"
#include "meta/missions/SODutyManager.h"
#include "meta/missions/UIDutyItem.h"
#include "meta/missions/UIDutyScene.h"

namespace game {
namespace {

// The label of a template's component, named for errors: "DutyRow/Text".
template <typename Cell>
const Text* LabelOf(const Ref<GameObject>& templ, Ref<Text> Cell::*label) {
  // Gives null when the template, its component or the label is missing, so callers need one test.
  // The member pointer lets the same helper read `textGuid` from a row and `textName` from a
  // header.
  const Cell* cell = templ ? templ->GetComponent<Cell>() : nullptr;
  return cell ? (cell->*label).get() : nullptr;
}

}  // namespace

void CheckDutyTexts(const GameObject& object, const std::string& file, LoadErrors& errors) {
  const DutyManager* missions = object.GetComponent<DutyManager>();
  if (!missions || !missions->sODutyManager) return;
  const SODutyManager& table = *missions->sODutyManager;
  const std::string where = file + ": " + object.Path() + ".DutyManager.";
  const Text* row = LabelOf(missions->gameObjectDefault, &UIDutyItem::textGuid);
  const Text* marker = missions->nodeDuty.textLabel.get();
  if (marker && !HasKnownBox(*marker)) marker = nullptr;
  for (const Ref<SODuty>& duty : table.sODutys) {
    if (!duty) continue;
    if (row)
      CheckTextFits(BoxOf(*row), duty->localizedString, "",
                    where + "gameObjectDefault (" + row->gameObject()->Path() + ")", errors);
    // The counter at its widest: the target over the target.
    if (marker)
      CheckTextFits(BoxOf(*marker), duty->localizedString, fmt::format(" ({0}/{0})", duty->process),
                    where + "nodeDuty.textLabel", errors);
  }
  const Text* title = LabelOf(missions->gameObjectMapDefault, &UIDutyScene::textName);
  // A node whose name has no entry in the title table is passed over.
  for (const NodeScene& node : table.nodeScenes)
    if (title && LocalizationSettings::HasEntry(UIDutyScene::kTable, node.name))
      CheckTextFits(BoxOf(*title), {UIDutyScene::kTable, node.name}, "",
                    where + "gameObjectMapDefault (" + title->gameObject()->Path() + ")", errors);
}

}  // namespace game
