/*
 * Drives a dialogue book through an animator flag and a localised text updater. GetText opens the
 * book with a text, NextText swaps the text of the open book, and EndText starts the closing.
 * DisableGameObject, registered by name so that the animation can call it, then hides the book and
 * reports the end of the dialogue. endNPCUI stays set from the start of a closing until the next
 * GetText.
 */
#include "meta/panels/NPCUI.h"

#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "play/input/InputManager.h"

namespace game {
namespace {

constexpr const char* kEnd = "End";

void PlayOneShot(TypeResourcesAudio sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(sound);
}

void InvokeEndOfDialogue() {
  if (GameManager* flow = GameManager::Instance()) flow->InvokeNPCInfor();
}

}  // namespace

void NPCUI::Fields(FieldSet& f) {
  f("localizeStringEvent", localizeStringEvent);
  f("endNPCUI", endNPCUI);
  f("rectTransform", rectTransform);
  f("animator", animator);
  f("textLabel", textLabel);
}

void NPCUI::Methods(MethodSet& m) { m("DisableGameObject", &NPCUI::DisableGameObject); }

void NPCUI::OnLoaded(LoadContext& ctx) {
  if (!rectTransform) ctx.Error("rectTransform", "names no rectangle, so the book could never close");
  if (!animator) ctx.Error("animator", "names no animator, so the book neither opens nor closes");
  if (!textLabel) ctx.Error("textLabel", "names no label, so the book shows no text");
}

void NPCUI::ShowText(const LocalizedString& text) {
  // Later texts find the updater set and skip this branch, so UpdateText is subscribed once and
  // does not run several times per text.
  if (!localizeStringEvent && textLabel) {
    localizeStringEvent = textLabel->gameObject()->AddComponent<LocalizeStringEvent>();
    localizeStringEvent->OnUpdateString.Subscribe(this, [this](const std::string& s) { UpdateText(s); });
  }
  if (LocalizeStringEvent* updater = localizeStringEvent.get()) {
    updater->SetStringReference(text);
    updater->RefreshString();
  }
}

void NPCUI::GetText(const LocalizedString& localizedStri) {
  ShowText(localizedStri);
  gameObject()->SetActive(true);
  PlayOneShot(TypeResourcesAudio::OpenBook);
  // The last EndText left both this flag and the animator's bool set. With the flag still true,
  // EndText would refuse to close the reopened book.
  endNPCUI = false;
  if (animator) animator->SetBool(kEnd, false);
}

void NPCUI::UpdateText(const std::string& n) {
  if (textLabel) textLabel->text = n;
}

void NPCUI::NextText(const LocalizedString& localizedStri) {
  ShowText(localizedStri);
  PlayOneShot(TypeResourcesAudio::Click);
}

// At a width of 500 the call does nothing; from 798 on it starts the closing once, and a repeated
// call plays no second pair of sounds. The object stays active until DisableGameObject.
void NPCUI::EndText() {
  // Still opening, or already closing.
  if (!rectTransform || rectTransform->sizeDelta().x < kOpenWidth || endNPCUI) return;
  PlayOneShot(TypeResourcesAudio::Click);
  PlayOneShot(TypeResourcesAudio::CloseBook);
  endNPCUI = true;
  if (animator) animator->SetBool(kEnd, true);
}

void NPCUI::DisableGameObject() {
  gameObject()->SetActive(false);
  InvokeEndOfDialogue();
}

// True tells the caller that the book was on screen and the request is dealt with. The method
// itself neither sets endNPCUI nor touches the animator.
bool NPCUI::CheckEndText() {
  if (!Shown()) return false;
  if (InputManager* input = InputManager::Instance()) input->OffAllPanel();
  InvokeEndOfDialogue();
  return true;
}

}  // namespace game
