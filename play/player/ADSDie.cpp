/*
 * Turns the two buttons of the continue panel into a pair of flags that can be read through
 * getters. Start sets both flags and hooks up the buttons; either button goes through Answer,
 * which records the choice, hides the panel and plays the click. Only watchADS differs between yes
 * and no.
 */
#include "play/player/ADSDie.h"

#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void ADSDie::Fields(FieldSet& f) {
  f("continueGame", continueGame);
  f("watchADS", watchADS);
  f("panel", panel);
  f("yes", yes);
  f("no", no);
}

void ADSDie::OnLoaded(LoadContext& ctx) {
  if (!panel) ctx.Error("panel", "names no object");
  if (!yes) ctx.Error("yes", "names no Button");
  if (!no) ctx.Error("no", "names no Button");
}

void ADSDie::Start() {
  // Overwrites whatever the scene data held, so an unanswered panel counts as a yes.
  continueGame = true;
  watchADS = true;
  if (yes) yes->onClick.AddListener(this, [this] { YesAds(); });
  if (no) no->onClick.AddListener(this, [this] { NoAds(); });
}

void ADSDie::ActivePanel(bool shown) {
  if (GameObject* p = panel.get()) p->SetActive(shown);
}

void ADSDie::YesAds() { Answer(true); }

void ADSDie::NoAds() { Answer(false); }

void ADSDie::Answer(bool full) {
  continueGame = true;
  watchADS = full;
  ActivePanel(false);
  if (GameManager* flow = GameManager::Instance()) flow->ActiveImageA();
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

}  // namespace game
