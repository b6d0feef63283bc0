/*
 * Fills a mission row and passes its presses on to the DutyManager. Init attaches a string event
 * to each of the two labels, then stores the mission and shows its text and status. From then on
 * texts reach the labels through those events and the UpdateString methods, while Description
 * refreshes the status from the mission's current progress. The row keeps no progress of its own.
 */
#include "meta/missions/UIDutyItem.h"

#include <fmt/format.h>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "meta/missions/DutyManager.h"

namespace game {
namespace {

// A localisation listener on `label`'s object that hands its texts to `set`.
LocalizeStringEvent* Listen(Text* label, const Object* owner, std::function<void(const std::string&)> set) {
  // A row without this label gets a null listener, which ProcessDuty and SetFinish test for before
  // use.
  if (!label) return nullptr;
  GameObject* go = label->gameObject();
  LocalizeStringEvent* e = go->GetComponent<LocalizeStringEvent>();
  // An event already on the object is reused, so a label never gets a second one from here.
  if (!e) e = go->AddComponent<LocalizeStringEvent>();
  e->OnUpdateString.Subscribe(owner, std::move(set));
  e->RefreshString();
  return e;
}

}  // namespace

void UIDutyItem::Fields(FieldSet& f) {
  f("sODuty", sODuty);
  f("textGuid", textGuid);
  f("selected", selected);
  f("textFinish", textFinish);
  f("button", button);
}

void UIDutyItem::Methods(MethodSet& m) {
  m("ClickNode", &UIDutyItem::ClickNode);
  m("ClickDuty", &UIDutyItem::ClickDuty);
}

// A row without a mission answers No_Duty here and 0 from ProcessMax.
TypeResourcesDuty UIDutyItem::typeResourcesDutyGet() const {
  return sODuty ? sODuty->typeResourcesDuty : TypeResourcesDuty::No_Duty;
}

int UIDutyItem::ProcessMax() const { return sODuty ? sODuty->process : 0; }

// Both must match because two missions may share a kind: a row with target 10 is not the row for
// target 20. A row without a mission matches nothing.
bool UIDutyItem::Is(TypeResourcesDuty kind, int target) const {
  return sODuty && sODuty->typeResourcesDuty == kind && sODuty->process == target;
}

void UIDutyItem::Init(SODuty* sODut) {
  // Both listeners must exist before ProcessDuty runs, since it sets the texts through guidText_
  // and finishText_.
  guidText_ = Listen(textGuid.get(), this, [this](const std::string& s) { UpdateStringGuid(s); });
  finishText_ = Listen(textFinish.get(), this, [this](const std::string& s) { UpdateStringFinish(s); });
  sODuty = sODut;
  // With no mission the texts and the claim button stay as they were.
  if (sODut) ProcessDuty(sODut->localizedString, sODut->Finished());
}

void UIDutyItem::ProcessDuty(const LocalizedString& localizedString, bool finish) {
  if (LocalizeStringEvent* e = guidText_.get()) {
    e->SetStringReference(localizedString);
    e->RefreshString();
  }
  SetFinish(finish);
}

void UIDutyItem::Description() {
  if (sODuty) SetFinish(sODuty->Finished());
}

// The status text and the button are set from the same flag, so they cannot disagree. The flag
// picks one of two keys in the string table.
void UIDutyItem::SetFinish(bool finish) {
  if (LocalizeStringEvent* e = finishText_.get()) {
    e->SetStringReference({kTable, finish ? "Finish" : "UnFinish"});
    e->RefreshString();
  }
  if (Button* b = button.get()) b->interactable = finish;
}

void UIDutyItem::UpdateStringGuid(const std::string& n) {
  if (Text* t = textGuid.get()) t->text = n;
}

void UIDutyItem::UpdateStringFinish(const std::string& n) {
  if (Text* t = textFinish.get()) t->text = n;
}

void UIDutyItem::SetActiveSelect(bool active) {
  if (GameObject* highlight = selected.get()) highlight->SetActive(active);
}

void UIDutyItem::ClickNode() {
  SODuty* duty = sODuty.get();
  DutyManager* missions = DutyManager::Instance();
  if (!duty || !missions) return;
  // The progress is read at the press, so a mission at 3 of 10 shows its localized text followed
  // by " (3/10)".
  const std::string marker =
      duty->localizedString.GetLocalizedString() + fmt::format(" ({0}/{1})", duty->processCurrent, duty->process);
  missions->ClickDutyItem(duty->typeResourcesDuty, duty->sprite.get(), duty->size, marker,
                          {duty->positionX.x, duty->positionX.y, 0}, duty->process);
  for (const DutyItemInfor& reward : duty->dutyItemInfors)
    missions->ShowTextReward(reward.sprite.get(), reward.size, fmt::format("x{0}", reward.count));
}

// The target goes along with the mission, as kind and target together identify it.
void UIDutyItem::ClickDuty() {
  SODuty* duty = sODuty.get();
  DutyManager* missions = DutyManager::Instance();
  if (duty && missions) missions->FinishDuty(duty, duty->process);
}

}  // namespace game
