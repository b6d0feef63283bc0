/*
 * Ties the names of the meta game's classes to their C++ types, in one function that runs top to
 * bottom and keeps no state of its own. Component classes go to the TypeRegistry, configuration
 * classes to Assets, and the text checks are added at the end. A new class needs both its header
 * above and a line in the function.
 */
#include "meta/RegisterMetaTypes.h"

#include "engine/data/Assets.h"
#include "engine/data/DataCheck.h"
#include "engine/data/TypeRegistry.h"
#include "meta/account/AccountInfor.h"
#include "meta/account/CheckDeviceLogin.h"
#include "meta/account/EvenLogin.h"
#include "meta/account/LoginAccount.h"
#include "meta/account/SODataLoginGoogle.h"
#include "meta/ads/AddGold.h"
#include "meta/ads/Advertisement.h"
#include "meta/ads/SOID_ADS.h"
#include "meta/ads/UIAdvertisement.h"
#include "meta/leaderboard/FinishTimeLabel.h"
#include "meta/leaderboard/RankInfor.h"
#include "meta/leaderboard/RankItemInfor.h"
#include "meta/lobby/LobbyManager.h"
#include "meta/lobby/UIClearData.h"
#include "meta/missions/DutyManager.h"
#include "meta/missions/DutyTextCheck.h"
#include "meta/missions/NewYearDuty.h"
#include "meta/missions/NewYearGift.h"
#include "meta/missions/SODuty.h"
#include "meta/missions/SODutyManager.h"
#include "meta/missions/UIDutyItem.h"
#include "meta/missions/UIDutyReward.h"
#include "meta/missions/UIDutyScene.h"
#include "meta/panels/BookTextCheck.h"
#include "meta/panels/ButtonImageControl.h"
#include "meta/panels/ButtonScaleEffect.h"
#include "meta/panels/ImageController.h"
#include "meta/panels/SOShopItem.h"
#include "meta/panels/SOShopManager.h"
#include "meta/panels/UIActive.h"
#include "meta/panels/UIChest.h"
#include "meta/panels/UIChestItem.h"
#include "meta/panels/UIChestPet.h"
#include "meta/panels/UIChestSkill.h"
#include "meta/panels/UIItemIncreaseDamage.h"
#include "meta/panels/UIItemRecoverHP.h"
#include "meta/panels/UIItemRecoverMana.h"
#include "meta/panels/UIShop.h"
#include "meta/panels/UIShopItem.h"
#include "meta/panels/UIShopItemBought.h"
#include "meta/panels/UIStoneMission.h"
#include "meta/panels/NPCUI.h"
#include "meta/panels/UIGuidStart.h"
#include "meta/panels/UITelePost.h"

namespace game {

void RegisterMetaTypes() {
  auto& types = engine::TypeRegistry::Instance();
  // The name is a plain string that the compiler does not compare with the type, so a misspelling
  // builds without complaint. Renaming a class leaves its registered name as it was unless the
  // string is changed too.
  types.Register<LobbyManager>("LobbyManager");
  types.Register<UIClearData>("UIClearData");
  types.Register<LoginAccount>("LoginAccount");
  types.Register<AccountInfor>("AccountInfor");
  types.Register<CheckDeviceLogin>("CheckDeviceLogin");
  types.Register<EvenLogin>("EvenLogin");
  // Configuration types are registered with Assets instead of the TypeRegistry, so a class has to
  // go through the call that suits its kind. The SO classes in this function all take this route,
  // mixed in with the components of their feature.
  engine::Assets::RegisterConfigType<SODataLoginGoogle>("SODataLoginGoogle");
  types.Register<ButtonScaleEffect>("ButtonScaleEffect");
  types.Register<ButtonImageControl>("ButtonImageControl");
  types.Register<ImageController>("ImageController");
  // missions
  types.Register<DutyManager>("DutyManager");
  types.Register<UIDutyScene>("UIDutyScene");
  types.Register<UIDutyItem>("UIDutyItem");
  types.Register<UIDutyReward>("UIDutyReward");
  types.Register<NewYearDuty>("NewYearDuty");
  types.Register<NewYearGift>("NewYearGift");
  // The manager and the single mission are separate configuration types, and each needs its own
  // registration.
  engine::Assets::RegisterConfigType<SODutyManager>("SODutyManager");
  engine::Assets::RegisterConfigType<SODuty>("SODuty");
  // the bag, the shop and the stone counter
  types.Register<UIChest>("UIChest");
  types.Register<UIChestItem>("UIChestItem");
  types.Register<UIChestPet>("UIChestPet");
  types.Register<UIChestSkill>("UIChestSkill");
  types.Register<UIItemRecoverHP>("UIItemRecoverHP");
  types.Register<UIItemRecoverMana>("UIItemRecoverMana");
  types.Register<UIItemIncreaseDamage>("UIItemIncreaseDamage");
  types.Register<UIShop>("UIShop");
  types.Register<UIShopItem>("UIShopItem");
  types.Register<UIShopItemBought>("UIShopItemBought");
  types.Register<UIActive>("UIActive");
  types.Register<UIStoneMission>("UIStoneMission");
  // As with the missions, the shop's manager and its items are registered one by one.
  engine::Assets::RegisterConfigType<SOShopManager>("SOShopManager");
  engine::Assets::RegisterConfigType<SOShopItem>("SOShopItem");
  types.Register<FinishTimeLabel>("FinishTimeLabel");
  types.Register<RankInfor>("RankInfor");
  types.Register<RankItemInfor>("RankItemInfor");
  types.Register<Advertisement>("Advertisement");
  types.Register<UIAdvertisement>("UIAdvertisement");
  types.Register<AddGold>("AddGold");
  engine::Assets::RegisterConfigType<SOID_ADS>("SOID_ADS");
  types.Register<NPCUI>("NPCUI");
  types.Register<UIGuidStart>("UIGuidStart");
  types.Register<UITelePost>("UITelePost");
  // The checks are passed as plain functions and are not run by this code; registering only hands
  // them over with a label.
  engine::RegisterObjectCheck("mission texts fit", CheckDutyTexts);
  // The dialogue texts use two hooks under one label: this one is an object check, the next a data
  // check. Keep the two together when changing either the label or the rule.
  engine::RegisterObjectCheck("dialogue texts fit", NoteBookTexts);
  engine::RegisterDataCheck("dialogue texts fit", CheckBookTexts);
}

}  // namespace game
