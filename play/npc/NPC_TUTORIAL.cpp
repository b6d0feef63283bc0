/*
 * Leads the player through a guide of several pages in the scene's shared book. ActiveGuild opens
 * the first page and takes control, each ActiveUIGameObjectNPCUI call turns one page, and going
 * past the last closes the book and starts WaitBookClosed, which restores prompt and control. str
 * sets the number of pages while localizedStrings supplies their words, so the two must be kept in
 * step.
 */
#include "play/npc/NPC_TUTORIAL.h"

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Log.h"
#include "play/input/InputManager.h"
#include "play/npc/Talk.h"

namespace game {
namespace {

// Table keys rather than words, so the label can follow the current locale.
const LocalizedString kNext{"Table", "Next"};
const LocalizedString kOK{"Table", "OK"};

}  // namespace

void NPC_TUTORIAL::Fields(FieldSet& f) {
  f("nPCUI", nPCUI);
  f("localizeStringEvent", localizeStringEvent);
  f("index", index);
  f("UIGameObject", UIGameObject);
  f("textLabel", textLabel);
  f("str", str);
  f("localizedStrings", localizedStrings);
}

void NPC_TUTORIAL::Methods(MethodSet& m) {
  m("ActiveGuild", &NPC_TUTORIAL::ActiveGuild);
  m("ActiveUIGameObject", &NPC_TUTORIAL::ActiveUIGameObject);
}

void NPC_TUTORIAL::OnLoaded(LoadContext& ctx) {
  if (!UIGameObject) ctx.Error("UIGameObject", "names no prompt, so the NPC can never be talked to");
  if (!textLabel) ctx.Error("textLabel", "names no label for \"Next\" and \"OK\"");
  if (str.empty()) ctx.Error("str", "holds no page");
  // With 3 entries in str and 2 localized pages, the third page would have no words. Extra
  // localized pages pass, but turning pages stops at the count of str.
  if (localizedStrings.size() < str.size())
    ctx.Error("localizedStrings", "has " + std::to_string(localizedStrings.size()) + " pages for the " +
                                      std::to_string(str.size()) + " of str");
}

void NPC_TUTORIAL::Start() {
  nPCUI = talk::Book(*this);
  if (textLabel) {
    localizeStringEvent = textLabel->gameObject()->AddComponent<LocalizeStringEvent>();
    // Subscribed before SetLabel is first used, so the first refreshed string already reaches the
    // label.
    localizeStringEvent->OnUpdateString.Subscribe(this, [this](const std::string& s) { UpdateText(s); });
  }
  ShowLabel(false);
  // The order of the callbacks matters: the step that advances or ends comes first, the opener
  // second and the prompt check third, in the same places as in NPCGameObject.
  if (GameManager* flow = GameManager::Instance())
    flow->AddNPCInfor(
        this, [this] { ActiveUIGameObjectNPCUI(); }, [this] { ActiveGuild(); }, [this] { return CheckPanel(); });
}

void NPC_TUTORIAL::OnTriggerEnter2D(Collider2D& other) {
  if (talk::IsPlayer(other)) ActiveUIGameObject(true);
}

void NPC_TUTORIAL::OnTriggerExit2D(Collider2D& other) {
  if (talk::IsPlayer(other)) ActiveUIGameObject(false);
}

void NPC_TUTORIAL::ActiveUIGameObject(bool active) {
  if (GameObject* prompt = UIGameObject.get()) prompt->SetActive(active);
}

bool NPC_TUTORIAL::PromptShown() const { return UIGameObject && UIGameObject->activeSelf(); }

void NPC_TUTORIAL::UpdateText(const std::string& text) {
  if (textLabel) textLabel->text = text;
}

void NPC_TUTORIAL::SetLabel(bool last) {
  if (LocalizeStringEvent* label = localizeStringEvent.get()) {
    label->SetStringReference(last ? kOK : kNext);
    label->RefreshString();
  }
}

void NPC_TUTORIAL::ShowLabel(bool shown) {
  if (textLabel) textLabel->gameObject()->SetActive(shown);
}

void NPC_TUTORIAL::ActiveGuild() {
  GameManager* flow = GameManager::Instance();
  // The first page is read without a further check, so an empty list must leave here, before the
  // prompt is hidden and control taken.
  if (!flow || localizedStrings.empty()) return;
  ActiveUIGameObject(false);
  // A finished guide leaves index at the page count, so a repeat has to start over.
  index = 0;
  flow->ActiveNPCUI(localizedStrings[0], gameObject()->GetInstanceID());
  if (INPCUI* book = nPCUI.get()) book->GetText(localizedStrings[0]);
  // A single page is also the last one and gets "OK" at once.
  SetLabel(str.size() == 1);
  ShowLabel(true);
  talk::SetPlayerControl(false);
}

void NPC_TUTORIAL::ActiveUIGameObjectNPCUI() {
  // Only the NPC whose talk is open may turn the page.
  if (!talk::IsSpeaker(*this)) return;
  Log::Info("NPC_TUTORIAL on '{}': page {}", name(), index);
  // Moved first, then compared. With three pages the calls give 1 with "Next", 2 with "OK", and 3,
  // which closes the book.
  index += 1;
  const int pages = static_cast<int>(str.size());
  INPCUI* book = nPCUI.get();
  if (index >= pages) {
    if (book) book->EndText();
    StartRoutine(WaitBookClosed());
    return;
  }
  SetLabel(index >= pages - 1);
  // Checked against its own size, as the page count comes from str.
  if (book && index < static_cast<int>(localizedStrings.size())) book->NextText(localizedStrings[index]);
}

// Control returns only after the book has disappeared, not when closing is requested; a missing
// book ends the wait immediately.
Routine NPC_TUTORIAL::WaitBookClosed() {
  while (nPCUI && nPCUI->Shown()) co_await NextFrame();
  ShowLabel(false);
  ActiveUIGameObject(true);
  talk::SetPlayerControl(true);
}

// Returns true when the prompt was up and the guide was asked to open, false when this NPC had
// nothing to offer.
bool NPC_TUTORIAL::CheckPanel() {
  if (!PromptShown()) return false;
  if (InputManager* input = InputManager::Instance()) input->OffAllPanel();
  ActiveGuild();
  return true;
}

}  // namespace game
