// The network module: the deep links of this run (the launch URL, and the
// hand-overs of later starts while the runner listens).
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"

namespace engine {
namespace {

class NetSystem : public EngineSystem {
 public:
  ~NetSystem() override { DeepLinks::Reset(); }
  void OnShutdown() override { DeepLinks::StopListening(); }
};

}  // namespace

void RegisterNetTypes() {}

void InstallNetSystems(const RunOptions& options) {
  DeepLinks::Reset();
  DeepLinks::SetLaunchUrl(options.deepLink);
  if (options.listenForDeepLinks) DeepLinks::Listen(Application::SaveDirectory());
  Engine::Get().AddSystem(std::make_unique<NetSystem>());
}

}  // namespace engine
