#pragma once
// The advert service of a scene: requests one rewarded advert at a time from
// the network, shows it once loaded, and pays 20 gold for each reward. The
// network answers on threads of its own; every answer is handed to the main
// thread and dropped there when this service is gone.
#include <memory>
#include <string>

#include "core/foundation/Singleton.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/StandInAdNetwork.h"
#include "engine/runtime/Event.h"

namespace game {
using namespace engine;

class Advertisement : public Singleton<Advertisement> {
 public:
  static constexpr int kRewardGold = 20;  // whatever the offer asks for
  static constexpr const char* kKeyword = "Gameplayer";

  std::string bannerViewID = StandInAdNetwork::kTestBannerId;
  std::string interstitialID = StandInAdNetwork::kTestInterstitialId;
  std::string rewardedID = StandInAdNetwork::kTestRewardedId;
  std::shared_ptr<RewardedAd> _rewardedAd;  // the one advert held
  Event<> watchADS;                         // once per reward earned

  void Fields(FieldSet& f) override;
  // The base step, time scale 1, the network initialised, the asset's ids.
  void Awake() override;
  void OnDestroy() override;

  // Requests, shows and pays one advert; `gold` is not used (see kRewardGold).
  void LoadRewardedAD_Play(int gold);

 private:
  void TakeIds();
  void OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, const std::string& error);
  void OnReward();
  void GiveOfferBack();
};

}  // namespace game
