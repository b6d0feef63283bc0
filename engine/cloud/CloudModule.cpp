// The cloud module: the service settings asset type, and at quit the wait
// for every request already issued.
#include "engine/cloud/CloudServices.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"

namespace engine {
namespace {

class CloudSystem : public EngineSystem {
 public:
  ~CloudSystem() override { CloudServices::Shutdown(); }
  void OnShutdown() override { CloudServices::Shutdown(); }
};

}  // namespace

void RegisterCloudTypes() { Assets::RegisterConfigType<ServiceSettings>("ServiceSettings"); }

void InstallCloudSystems(const RunOptions& options) {
  CloudServices::Shutdown();
  CloudServices::SetCloudDirectory(options.cloudDir);
  CloudServices::Configure(options.servicesFile);
  Application::SetBrowserCommand(CloudServices::Settings().browserCommand);
  Engine::Get().AddSystem(std::make_unique<CloudSystem>());
}

}  // namespace engine
