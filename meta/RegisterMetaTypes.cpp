#include "meta/RegisterMetaTypes.h"

#include "engine/data/Assets.h"
#include "engine/data/TypeRegistry.h"
#include "meta/ads/AddGold.h"
#include "meta/ads/Advertisement.h"
#include "meta/ads/SOID_ADS.h"
#include "meta/ads/UIAdvertisement.h"
#include "meta/leaderboard/RankInfor.h"
#include "meta/leaderboard/RankItemInfor.h"
#include "meta/lobby/LobbyManager.h"
#include "meta/lobby/UIClearData.h"
#include "meta/panels/ButtonImageControl.h"
#include "meta/panels/ButtonScaleEffect.h"
#include "meta/panels/ImageController.h"

namespace game {

void RegisterMetaTypes() {
  auto& types = engine::TypeRegistry::Instance();
  types.Register<LobbyManager>("LobbyManager");
  types.Register<UIClearData>("UIClearData");
  types.Register<ButtonScaleEffect>("ButtonScaleEffect");
  types.Register<ButtonImageControl>("ButtonImageControl");
  types.Register<ImageController>("ImageController");
  types.Register<RankInfor>("RankInfor");
  types.Register<RankItemInfor>("RankItemInfor");
  types.Register<Advertisement>("Advertisement");
  types.Register<UIAdvertisement>("UIAdvertisement");
  types.Register<AddGold>("AddGold");
  engine::Assets::RegisterConfigType<SOID_ADS>("SOID_ADS");
}

}  // namespace game
