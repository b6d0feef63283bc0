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

// The stand-in's calls run on the worker pool, which is background work: under
// the runner's fixed clock the frame loop holds them until the frame has ended
// and starts the next frame once they have answered, so replays land each
// answer on the same frame. The stand-in must not wait for them itself there.
void InstallAdsSystems(const RunOptions&) {
  AdNetwork::Use(std::make_shared<StandInAdNetwork>(false));
  Engine::Get().AddSystem(std::make_unique<AdsSystem>());
}

}  // namespace engine
