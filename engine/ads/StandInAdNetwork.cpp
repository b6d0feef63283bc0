/*
 * Plays the part of an advert network on the frame clock. A load waits in loads_ until its seconds
 * run out, then yields an advert id or an error, which a worker hands to the callback. An id stays
 * in loaded_ until it is shown or destroyed, and showing_ holds the one advert on screen. Show
 * suspends the engine and Close resumes it, while paying in between leaves the screen up.
 */
#include "engine/ads/StandInAdNetwork.h"

#include <algorithm>
#include <future>
#include <stdexcept>

#include "engine/ads/AdvertScreen.h"
#include "engine/cloud/CloudServices.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/data/Assets.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Task.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// A frame clock's 1/60 s steps add up to a little less than a whole second.
static constexpr float kDueSlack = 1e-4f;

// A handle of just an id and a weak pointer, so holding one does not keep the network alive. Once
// the network is gone, CanShowAd is false and the other calls do nothing.
class StandInAdNetwork::Advert : public RewardedAd {
 public:
  Advert(std::weak_ptr<StandInAdNetwork> network, int id) : network_(std::move(network)), id_(id) {}
  bool CanShowAd() const override {
    auto n = network_.lock();
    return n && n->CanShow(id_);
  }
  void Show(std::function<void(const AdReward&)> onReward) override {
    if (auto n = network_.lock()) n->Show(id_, std::move(onReward));
  }
  void Destroy() override {
    if (auto n = network_.lock()) n->Destroy(id_);
  }

 private:
  std::weak_ptr<StandInAdNetwork> network_;
  int id_;
};

void StandInAdNetwork::Initialize(std::function<void()> onDone) {
  if (onDone) OnWorker(std::move(onDone));
}

void StandInAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
  if (unitId.empty()) throw std::invalid_argument("a rewarded advert needs a unit id");
  // The wait is fixed at the request, while fill and reachability are read only when Answer runs.
  loads_.push_back({CloudServices::Settings().advertLoadSeconds, std::move(onLoaded)});
}

void StandInAdNetwork::OnFrame(float seconds) {
  // Due loads leave loads_ before the first is answered, since a callback may request another load
  // while this frame waits for it.
  std::vector<Load> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    it->secondsLeft -= seconds;
    if (it->secondsLeft > kDueSlack) {
      ++it;
      continue;
    }
    due.push_back(std::move(*it));
    it = loads_.erase(it);
  }
  for (Load& load : due) Answer(std::move(load));
  // A paid advert stops counting, which keeps Pay to one call per showing.
  if (!showing_ || showing_->paid) return;
  showing_->secondsLeft -= seconds;
  if (auto* screen = Screen()) screen->ShowSecondsLeft(showing_->secondsLeft);
  if (showing_->secondsLeft <= kDueSlack) Pay();
}

void StandInAdNetwork::Answer(Load load) {
  std::string error;
  if (!CloudServices::Settings().advertFill) error = kNoFill;
  // Checked second, so being offline replaces the no-fill error when both apply.
  if (Application::InternetReachability() == NetworkReachability::NotReachable) error = kOffline;
  std::shared_ptr<RewardedAd> advert;
  if (error.empty()) {
    advert = std::make_shared<Advert>(weak_from_this(), nextAdvert_);
    loaded_.push_back(nextAdvert_++);
  }
  if (load.onLoaded) OnWorker([cb = std::move(load.onLoaded), advert, error] { cb(advert, error); });
}

bool StandInAdNetwork::CanShow(int advert) const {
  return !showing_ && std::find(loaded_.begin(), loaded_.end(), advert) != loaded_.end();
}

void StandInAdNetwork::Show(int advert, std::function<void(const AdReward&)> onReward) {
  if (!CanShow(advert)) {
    Log::Warning("advert {}: cannot be shown (shown already, destroyed or another one on screen)", advert);
    return;
  }
  const ServiceSettings& settings = CloudServices::Settings();
  std::string error;
  GameObject* screenTemplate = Assets::LoadTemplate(settings.advertScreen, error);
  GameObject* screen = screenTemplate ? Instantiate(screenTemplate) : nullptr;
  AdvertScreen* view = screen ? screen->GetComponent<AdvertScreen>() : nullptr;
  // Nothing has changed yet at this point, so after a failure the advert stays loaded and the game
  // keeps running.
  if (!view) {
    Log::Error("advert screen '{}': {}", settings.advertScreen, error.empty() ? "has no AdvertScreen" : error);
    if (screen) engine::Destroy(screen);
    return;
  }
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), advert), loaded_.end());
  showing_ = std::make_unique<Showing>(Showing{advert, settings.advertSeconds, false, std::move(onReward), screen});
  view->ShowSecondsLeft(showing_->secondsLeft);
  view->onClose = [weak = weak_from_this()] {
    if (auto n = weak.lock()) n->Close();
  };
  if (auto* ui = UiSystem::Get()) ui->SetExclusiveRoot(screen);
  Engine::Get().Suspend();
}

void StandInAdNetwork::Pay() {
  showing_->paid = true;
  if (auto* screen = Screen()) screen->ShowEarned();
  // The worker gets its own copy of the callback, so closing the screen meanwhile does not take it
  // away.
  if (showing_->onReward) OnWorker([cb = showing_->onReward] { cb(AdReward{}); });
}

void StandInAdNetwork::Close() {
  if (!showing_) return;
  // The screen may already be gone; the exclusive root and the suspension must be undone all the
  // same.
  if (GameObject* screen = showing_->screen.get()) engine::Destroy(screen);
  showing_.reset();
  if (auto* ui = UiSystem::Get()) ui->SetExclusiveRoot(nullptr);
  Engine::Get().Resume();
}

void StandInAdNetwork::Destroy(int advert) {
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), advert), loaded_.end());
  if (showing_ && showing_->advert == advert) Close();
}

AdvertScreen* StandInAdNetwork::Screen() const {
  GameObject* screen = showing_ ? showing_->screen.get() : nullptr;
  return screen ? screen->GetComponent<AdvertScreen>() : nullptr;
}

void StandInAdNetwork::OnWorker(std::function<void()> call) const {
  // Shared because std::function needs a copyable callable and a promise can only be moved.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  WorkerPool::Instance().Post([call = std::move(call), done] {
    try {
      call();
    } catch (const std::exception& e) {
      // Caught here so that set_value is still reached and a waiting frame is released.
      Log::Error("advert network: a callback failed: {}", e.what());
    }
    done->set_value();
  });
  if (waitForWorker_) finished.wait();
}

}  // namespace engine
