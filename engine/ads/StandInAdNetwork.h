#pragma once
// The embedded advert network: it always has the same short advert to give,
// shown on its own screen (the service settings' advertScreen template).
// A load answers advertLoadSeconds of the frame clock after the request, on
// a worker thread: an advert, or an error when advertFill is off or the
// device is offline. Showing puts the screen over everything and suspends
// the game; after advertSeconds the reward is paid on a worker; closing the
// screen resumes the game, and closing it earlier pays nothing.
//
// The clock is the engine's frames (exactly 1/60 s each under a fixed clock).
// Its calls are background work: under the frame loop's lockstep (the
// runner's fixed clock) each runs once the frame that made it has ended, and
// what it hands to the main thread lands at the start of the next frame.
// Without the lockstep (frames stepped by hand, as in tests) `waitForWorker`
// makes the frame that delivers an answer wait for the worker's call, so it
// lands in that same frame; never set it under the lockstep, which holds the
// call until the frame ends.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/scene/GameObject.h"

namespace engine {

class AdvertScreen;

class StandInAdNetwork : public AdNetwork, public std::enable_shared_from_this<StandInAdNetwork> {
 public:
  // The unit ids it answers to when the game authors none of its own.
  static constexpr const char* kTestBannerId = "standin-test/banner";
  static constexpr const char* kTestInterstitialId = "standin-test/interstitial";
  static constexpr const char* kTestRewardedId = "standin-test/rewarded";
  static constexpr const char* kNoFill = "No fill: the network has no advert for this request";
  static constexpr const char* kOffline = "Network error: the device is offline";

  explicit StandInAdNetwork(bool waitForWorker) : waitForWorker_(waitForWorker) {}

  void Initialize(std::function<void()> onDone) override;
  void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) override;
  void OnFrame(float seconds) override;

  // The screen of the advert showing now, or none.
  AdvertScreen* Screen() const;
  int LoadsPending() const { return static_cast<int>(loads_.size()); }

 private:
  class Advert;
  struct Load {
    float secondsLeft;
    LoadCallback onLoaded;
  };
  struct Showing {
    int advert = 0;
    float secondsLeft = 0;
    bool paid = false;
    std::function<void(const AdReward&)> onReward;
    Ref<GameObject> screen;
  };

  bool CanShow(int advert) const;
  void Show(int advert, std::function<void(const AdReward&)> onReward);
  void Destroy(int advert);
  void Answer(Load load);
  void Pay();
  void Close();
  // Runs `call` on a worker; with waitForWorker, returns once it has run.
  void OnWorker(std::function<void()> call) const;

  bool waitForWorker_;
  std::vector<Load> loads_;
  std::vector<int> loaded_;  // adverts that can still be shown
  int nextAdvert_ = 1;
  std::unique_ptr<Showing> showing_;
};

}  // namespace engine
