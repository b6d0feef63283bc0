/*
 * Takes one rewarded advert from request to payment: LoadRewardedAD_Play asks the network,
 * OnRewardedLoaded keeps and shows the answer, and OnReward pays and gives the offer back. Both
 * network callbacks pass through MainThread::Post before they touch the service. The unit id is
 * read at the moment of the request, so Awake has to take the asset's ids before the first one.
 */
#include "meta/ads/Advertisement.h"

#include <exception>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/ResourcesUIManager.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldSet.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Time.h"
#include "meta/ads/SOID_ADS.h"
#include "meta/ads/UIAdvertisement.h"

namespace game {

void Advertisement::Fields(FieldSet& f) {
  f("bannerViewID", bannerViewID);
  f("interstitialID", interstitialID);
  f("rewardedID", rewardedID);
}

void Advertisement::Awake() {
  Singleton<Advertisement>::Awake();
  // The time scale is global, so a pause left by an earlier scene would otherwise carry on here.
  Time::timeScale = 1;
  AdNetwork::Default().Initialize([] {});  // its completion needs nothing
  TakeIds();
}

// Each id is replaced separately: an asset with only the rewarded id filled changes that one and
// leaves the other two as they were.
void Advertisement::TakeIds() {
  std::string error;
  const SOID_ADS* ids = Assets::Load<SOID_ADS>(SOID_ADS::kAssetName, &error);
  if (!ids) {
    Log::Error("Advertisement on '{}': {}; the test ids stay in use", name(), error);
    return;
  }
  if (!ids->ID_Benner_Android.empty()) bannerViewID = ids->ID_Benner_Android;
  if (!ids->ID_Rewarded_Android.empty()) rewardedID = ids->ID_Rewarded_Android;
  if (!ids->ID_Intermediary_Android.empty()) interstitialID = ids->ID_Intermediary_Android;
}

void Advertisement::OnDestroy() {
  if (_rewardedAd) _rewardedAd->Destroy();
  _rewardedAd.reset();
}

void Advertisement::LoadRewardedAD_Play(int /*gold*/) {
  try {
    // The advert of an earlier request is released first, so none is still held while the new one
    // loads.
    if (_rewardedAd) {
      _rewardedAd->Destroy();
      _rewardedAd.reset();
    }
    AdRequest request;
    request.AddKeyword(kKeyword);
    // Any thread: only the weak handle crosses over, and it is read on the main thread.
    AdNetwork::Default().LoadRewarded(
        rewardedID, request, [self = Ref<Advertisement>(this)](std::shared_ptr<RewardedAd> ad, const std::string& error) {
          MainThread::Post([self, ad, error] {
            if (Advertisement* service = self.get()) service->OnRewardedLoaded(ad, error);
          });
        });
  } catch (const std::exception& e) {
    Log::Warning("Advertisement on '{}': the advert request failed: {}", name(), e.what());
    // The offer was disabled before this call, and a request that throws brings no reward to
    // enable it again.
    GiveOfferBack();
  }
}

void Advertisement::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, const std::string& error) {
  if (!error.empty() || !ad) {
    Log::Error("Rewarded ad failed to load an ad with error : {}", error.empty() ? "no advert" : error);
    return;
  }
  // Held in the member so that the advert outlives this callback while it shows, and so that
  // OnDestroy can release it.
  _rewardedAd = ad;
  if (!ad->CanShowAd()) return;
  ad->Show([self = Ref<Advertisement>(this)](const AdReward&) {
    MainThread::Post([self] {
      if (Advertisement* service = self.get()) service->OnReward();
    });
  });
}

// The listeners of watchADS run last, when the gold has been handed to the counters and the offer
// is enabled again. Without counters the remaining steps still run.
void Advertisement::OnReward() {
  Log::Info("revival");
  if (ResourcesUIManager* counters = ResourcesUIManager::Instance())
    counters->UpDateResourcesItem(TypeResourcesItem::Gold, kRewardGold, 0);
  else
    Log::Error("Advertisement on '{}': no resource counters in this scene, so the reward's gold is lost", name());
  if (DataManager* store = DataManager::Instance()) store->InvokeActionShop();
  GiveOfferBack();
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::ClickBuy);
  watchADS.Invoke();
}

void Advertisement::GiveOfferBack() {
  if (UIAdvertisement* offer = UIAdvertisement::Instance()) offer->ActiveUIADS(true);
}

}  // namespace game
