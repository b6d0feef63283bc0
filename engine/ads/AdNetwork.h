#pragma once
// A network of rewarded adverts, as the game talks to one: initialise, load
// an advert for a unit id with a request, show a loaded advert with a reward
// callback, destroy it. Every callback may come on any thread (the stand-in's
// come on a worker); callers hand them to the main thread themselves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a load asks for: the keywords the network matches adverts by.
struct AdRequest {
  std::vector<std::string> keywords;
  AdRequest& AddKeyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
};

struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  // Loaded, not shown yet and not destroyed.
  virtual bool CanShowAd() const = 0;
  // Shows the advert over the game; `onReward` is called once the advert has
  // run its length, never when it is closed earlier.
  virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
  // Forgets the advert; one showing now is closed without its reward.
  virtual void Destroy() = 0;
};

class AdNetwork {
 public:
  // The advert, or none with the error's text.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;

  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> onDone) = 0;
  // An empty unit id is refused at once (throws std::invalid_argument).
  virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) = 0;
  // The frame clock, first in every frame (networks that count it).
  virtual void OnFrame(float /*seconds*/) {}

  // The network of this run (the stand-in unless a test put another in place).
  static AdNetwork& Default();
  static void Use(std::shared_ptr<AdNetwork> network);
};

}  // namespace engine
