/*
 * Holds a one-line talk through the scene's shared book. Start gives GameManager the callbacks
 * that end, open and offer the talk. Opening hides the prompt and takes the player's control;
 * EnableAction asks the book to close, and StopGuid waits until it has gone before giving both
 * back. The prompt's visibility doubles as state that EnableAction and CheckActiveButton read.
 */
#include "play/npc/NPCGameObject.h"

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "play/input/InputManager.h"
#include "play/npc/Talk.h"

namespace game {

void NPCGameObject::Fields(FieldSet& f) {
  f("nPCUI", nPCUI);
  f("UIGameObject", UIGameObject);
  f("localizedString", localizedString);
}

void NPCGameObject::Methods(MethodSet& m) {
  m("ActiveUIGameObjectNPCUI", &NPCGameObject::ActiveUIGameObjectNPCUI);
  m("ActiveUIGameObject", &NPCGameObject::ActiveUIGameObject);
}

void NPCGameObject::OnLoaded(LoadContext& ctx) {
  if (!UIGameObject) ctx.Error("UIGameObject", "names no prompt, so the NPC can never be talked to");
  if (localizedString.IsEmpty()) ctx.Error("localizedString", "names no line");
}

void NPCGameObject::Start() {
  nPCUI = talk::Book(*this);
  if (GameManager* flow = GameManager::Instance())
    flow->AddNPCInfor(
        this, [this] { EnableAction(); }, [this] { ActiveUIGameObjectNPCUI(); },
        [this] { return CheckActiveButton(); });
}

void NPCGameObject::OnTriggerEnter2D(Collider2D& other) {
  if (talk::IsPlayer(other)) ActiveUIGameObject(true);
}

void NPCGameObject::OnTriggerExit2D(Collider2D& other) {
  if (talk::IsPlayer(other)) ActiveUIGameObject(false);
}

void NPCGameObject::ActiveUIGameObject(bool active) {
  if (GameObject* prompt = UIGameObject.get()) prompt->SetActive(active);
}

bool NPCGameObject::PromptShown() const { return UIGameObject && UIGameObject->activeSelf(); }

void NPCGameObject::ActiveUIGameObjectNPCUI() {
  if (talk::GuidePending()) return;
  GameManager* flow = GameManager::Instance();
  if (!flow) return;
  // Must be hidden for the talk to end later, because EnableAction ignores calls while the prompt
  // is shown.
  ActiveUIGameObject(false);
  flow->ActiveNPCUI(localizedString, gameObject()->GetInstanceID());
  talk::SetPlayerControl(false);
  talk::PlayClick();
}

void NPCGameObject::EnableAction() {
  // Leaves another speaker's talk alone, and does nothing when this NPC's prompt is already back.
  if (!talk::IsSpeaker(*this) || PromptShown()) return;
  if (INPCUI* book = nPCUI.get()) book->EndText();  // refused while opening or closing
  // A second call finds the wait running and leaves it, so the prompt and control are not restored
  // by two routines.
  if (!routine_.IsRunning()) routine_ = StartRoutine(StopGuid());
}

// If the book is already hidden or missing the wait ends at once, so the player is not left
// without control.
Routine NPCGameObject::StopGuid() {
  while (nPCUI && nPCUI->Shown()) co_await NextFrame();
  ActiveUIGameObject(true);
  talk::SetPlayerControl(true);
}

bool NPCGameObject::CheckActiveButton() {
  // False tells the caller that this NPC had no prompt up and did nothing.
  if (!PromptShown()) return false;
  if (InputManager* input = InputManager::Instance()) input->OffAllPanel();
  ActiveUIGameObjectNPCUI();
  return true;
}

}  // namespace game
