// The ads module: the advert screen's component, and the network's share of
// every frame (its clock), suspended or not.
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdvertScreen.h"
#include "engine/ads/StandInAdNetwork.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"

namespace engine {
namespace {

class AdsSystem : public EngineSystem {
 public:
  void OnFrameBegin(float realSeconds) override { AdNetwork::Default().OnFrame(realSeconds); }
  void OnShutdown() override { AdNetwork::Use(nullptr); }
};

}  // namespace

void RegisterAdsTypes() { TypeRegistry::Instance().Register<AdvertScreen>("AdvertScreen"); }

// Under a fixed clock the stand-in waits for its worker's calls, so replays
// land its answers on the same frames.
void InstallAdsSystems(const RunOptions& options) {
  AdNetwork::Use(std::make_shared<StandInAdNetwork>(options.fixedClock));
  Engine::Get().AddSystem(std::make_unique<AdsSystem>());
}

}  // namespace engine
