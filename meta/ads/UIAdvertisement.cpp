/*
 * Turns a press on the offer into one advert request. ActiveADS opens the confirmation panel and
 * stops time, and GetRewardADS closes it, restarts time, disables the offer and calls the advert
 * service. The picture's enabled flag is the only record of availability, and the service sets it
 * again through ActiveUIADS.
 */
#include "meta/ads/UIAdvertisement.h"

#include "core/services/AudioManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "meta/ads/Advertisement.h"

namespace game {
namespace {
void Click() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}
}  // namespace

void UIAdvertisement::Fields(FieldSet& f) {
  f("image", image);
  f("goldReward", goldReward);
  f("gameObjectPanel", gameObjectPanel);
}

void UIAdvertisement::Methods(MethodSet& m) {
  m("ActiveADS", &UIAdvertisement::ActiveADS);
  m("GetRewardADS", &UIAdvertisement::GetRewardADS);
  m("ActiveUIADS", &UIAdvertisement::ActiveUIADS);
}

void UIAdvertisement::OnLoaded(LoadContext& ctx) {
  if (!gameObjectPanel) ctx.Error("gameObjectPanel", "names no object, so the offer can never be confirmed");
}

void UIAdvertisement::Start() {
  // Replaces whatever the image field was loaded with by the picture on this same object; until
  // then Available depends on the loaded field.
  image = GetComponent<UiImage>();
  if (!image) Log::Error("UIAdvertisement on '{}': its object has no picture, so the offer is never available", name());
}

void UIAdvertisement::ActiveADS(bool active) {
  if (GameObject* panel = gameObjectPanel.get()) panel->SetActive(active);
  Time::timeScale = active ? 0.0f : 1.0f;
  Click();
}

bool UIAdvertisement::Available() const {
  const UiImage* picture = image.get();
  return picture && picture->enabled();
}

// The offer goes before the request, so a request that fails at once gives it back.
void UIAdvertisement::GetRewardADS() {
  // A second press while the offer is withdrawn ends here, before it can touch the time scale or
  // request another advert.
  if (!Available()) return;
  // Undoes the 0 that ActiveADS(true) set; the panel is hidden directly here, so ActiveADS(false)
  // does not do it.
  Time::timeScale = 1;
  if (GameObject* panel = gameObjectPanel.get()) panel->SetActive(false);
  Click();
  ActiveUIADS(false);
  if (Advertisement* service = Advertisement::Instance())
    service->LoadRewardedAD_Play(goldReward);
  else
    Log::Error("UIAdvertisement on '{}': no advert service in this scene, so no advert is requested", name());
}

void UIAdvertisement::ActiveUIADS(bool active) {
  if (UiImage* picture = image.get()) picture->SetEnabled(active);
}

}  // namespace game
