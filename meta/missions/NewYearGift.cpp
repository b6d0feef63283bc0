/*
 * Offers a one-time gift of gold during a seasonal event. The start step either hides the gift's
 * objects or wires its buttons, depending on the month and on the slot's saved gifts. Taking the
 * gift checks the save again, records the gift, adds the gold to the counter and hides the
 * objects. The panel stops game time while it is open, so both closing it and taking the gift set
 * time running again.
 */
#include "meta/missions/NewYearGift.h"

#include <algorithm>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/DescriptionManager.h"
#include "core/services/ResourcesUIManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace game {
namespace {

void PlaySound(TypeResourcesAudio sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(sound);
}

}  // namespace

void NewYearGift::Fields(FieldSet& f) {
  f("panel", panel);
  f("uiGift", uiGift);
  f("onPanel", onPanel);
  f("offPanel", offPanel);
  f("getGift", getGift);
  f("typeResourcesGift", typeResourcesGift);
}

void NewYearGift::Methods(MethodSet& m) {
  m("GetGift", &NewYearGift::GetGift);
  m("ActivePanel", &NewYearGift::ActivePanel);
  m("ActiveUI", &NewYearGift::ActiveUI);
}

void NewYearGift::OnLoaded(LoadContext& ctx) {
  if (!panel) ctx.Error("panel", "names no object, so the gift panel never shows");
  if (!getGift) ctx.Error("getGift", "names no button, so the gift can never be taken");
  if (typeResourcesGift == TypeResourcesGift::No_Gift) ctx.Error("typeResourcesGift", "names no event entry");
  CheckWiredInCode(ctx, "onPanel", onPanel);
  CheckWiredInCode(ctx, "offPanel", offPanel);
  CheckWiredInCode(ctx, "getGift", {getGift});
}

void NewYearGift::Start() {
  // When the event is over or the gift is taken, the buttons are left unwired as well as hidden.
  if (!RunsThrough(CurrentUtcMonth(), kLastMonth) || Taken()) {
    ActiveUI(false);
    return;
  }
  WireClicks(this, onPanel, [this] { ActivePanel(true); });
  WireClicks(this, offPanel, [this] { ActivePanel(false); });
  WireClicks(this, {getGift}, [this] { GetGift(); });
}

// An empty gift list or a missing store counts as not taken. The gift then stays visible, and
// `GetGift` does its own test for the store before paying.
bool NewYearGift::Taken() const {
  const DataManager* store = DataManager::Instance();
  if (!store) return false;
  const auto& gifts = store->GiftfFestival().listGift;
  return std::any_of(gifts.begin(), gifts.end(),
                     [this](const auto& g) { return g.typeResourcesGift == typeResourcesGift && g.finish; });
}

void NewYearGift::GetGift() {
  DataManager* store = DataManager::Instance();
  if (!store) {
    Log::Error("NewYearGift on '{}': no save store in this scene; the gift is not given", name());
    return;
  }
  // The start step looked at the save only once, so this repeats the test at the moment of the
  // press.
  if (Taken()) {
    Log::Info("NewYearGift on '{}': this slot has taken the gift already", name());
    return;
  }
  PlaySound(TypeResourcesAudio::ClickBuy);
  if (DescriptionManager* toasts = DescriptionManager::Instance())
    toasts->SpawnDescription(TypeResourcesDescription::Success);
  store->SaveGift(typeResourcesGift);
  if (ResourcesUIManager* counters = ResourcesUIManager::Instance())
    counters->UpDateResourcesItem(TypeResourcesItem::Gold, kGiftGold, 0);
  else
    Log::Error("NewYearGift on '{}': no resource counters in this scene, so the gift's gold is lost", name());
  // The gift is taken from a panel that set the time scale to 0, and this path does not go through
  // `ActivePanel(false)`.
  Time::timeScale = 1;
  ActiveUI(false);
}

void NewYearGift::ActivePanel(bool active) {
  PlaySound(TypeResourcesAudio::Click);
  if (GameObject* p = panel.get()) p->SetActive(active);
  Time::timeScale = active ? 0.0f : 1.0f;
}

// Works on the listed objects alone and skips unset ones; the object carrying this component is
// not switched unless it is listed.
void NewYearGift::ActiveUI(bool active) {
  for (const Ref<GameObject>& object : uiGift)
    if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace game
