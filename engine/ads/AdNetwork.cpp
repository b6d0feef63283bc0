#include "engine/ads/AdNetwork.h"

#include "engine/ads/StandInAdNetwork.h"

namespace engine {
namespace {
std::shared_ptr<AdNetwork>& Current() {
  static std::shared_ptr<AdNetwork> network;
  return network;
}
}  // namespace

// Made by the ads module at install (InstallAdsSystems), or here on first use.
AdNetwork& AdNetwork::Default() {
  if (!Current()) Current() = std::make_shared<StandInAdNetwork>(false);
  return *Current();
}

void AdNetwork::Use(std::shared_ptr<AdNetwork> network) { Current() = std::move(network); }

}  // namespace engine
