#pragma once
// A mission row: the mission's text, its status ("Finish" or "UnFinish"),
// a highlight while it is the selected row, and the claim button, which
// works only once the mission has reached its target.
#include <string>

#include "core/foundation/TypeResourcesDuty.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/missions/SODuty.h"

namespace game {
using namespace engine;

class UIDutyItem : public Behaviour {
 public:
  static constexpr const char* kTable = "Table";

  Ref<SODuty> sODuty;
  Ref<Text> textGuid;
  Ref<GameObject> selected;  // the highlight
  Ref<Text> textFinish;
  Ref<Button> button;  // the claim button

  TypeResourcesDuty typeResourcesDutyGet() const;
  int ProcessMax() const;
  // The row is this mission's: the same kind and target.
  bool Is(TypeResourcesDuty kind, int target) const;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;

  void Init(SODuty* sODut);
  void ProcessDuty(const LocalizedString& localizedString, bool finish);
  // The status and the claim button again, after a progress report.
  void Description();
  void UpdateStringGuid(const std::string& n);
  void UpdateStringFinish(const std::string& n);
  void SetActiveSelect(bool active);
  void ClickNode();
  void ClickDuty();

 private:
  void SetFinish(bool finish);
  Ref<LocalizeStringEvent> guidText_;
  Ref<LocalizeStringEvent> finishText_;
};

}  // namespace game
