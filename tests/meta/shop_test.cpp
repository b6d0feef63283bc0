// The shop through the shipped interface: the zone's prompt while the hero
// stands in it, purchases by touches on the real buy buttons, once-owned
// cells, the price colours, and the zone registry's return of the prompt.
#include <stdexcept>

#include "core/save/DataManager.h"
#include "core/save/SaveJson.h"
#include "core/services/GameManager.h"
#include "engine/ads/AdvertScreen.h"
#include "engine/ads/StandInAdNetwork.h"
#include "engine/runtime/Time.h"
#include "meta/missions/DutyManager.h"
#include "meta/panels/UIActive.h"
#include "meta/panels/UIChestCell.h"
#include "meta/panels/UIShop.h"
#include "meta/panels/UIShopItem.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
using Item = TypeResourcesItemData;
using Tab = TypeResourcesUIItem;
using Phase = TouchPhase;

class ShopTest : public MetaTest {
 protected:
  static UIShop& Shop() { return *Ui("ShopPanel").GetComponent<UIShop>(); }
  static UIShopItem& Cell(int tab, int entry) {
    return *dynamic_cast<UIShopItem*>(Shop().listElementItems.at(tab).iUIItems.at(entry).get());
  }
  static GameObject& Prompt(const char* zone = "ShopZone") {
    return *GameObject::Find(zone)->transform()->Find("Prompt")->gameObject();
  }
  void TapPrompt(const char* zone = "ShopZone") { TapOn(*Prompt(zone).transform()->Find("Button")->gameObject()); }
  void Buy(UIShopItem& cell) { TapOn(*cell.transform()->Find("Buy")->gameObject()); }
  static int Gold() { return DataManager::Instance()->uIResourcesData.gold; }
  // Holds a move button until the hero has passed `x`, then lets go and waits until it rests.
  void WalkTo(float x) {
    const bool right = x > HeroAt().x;
    const Vector2 at = ScreenPointOf(right ? "MoveButtons/Right" : "MoveButtons/Left");
    Touch(1, Phase::Began, at);
    for (int i = 0; i < 300 && (right ? HeroAt().x < x : HeroAt().x > x); ++i) Step(1);
    Touch(1, Phase::Ended, at);
    WaitUntilHeroRests();
  }
  void StartWithGold(int gold, bool guideDone = true) {
    // A new player's record, whose guide is still to come (the store carries it over to the slot).
    if (!guideDone) PlantRecord(TypeResourcesKey::Key_Resources, UIResourcesData{});
    PlantSlot([&](DataManager& s) {
      s.SaveDataUIResources(gold, -1, -1, -1);
      if (guideDone) s.EndStart();
    });
    StartSample();
  }
};

// Gold 400: a pet at 300 (then gone from the shop), a potion at 100, a
// second potion refused; every price turns red; closing brings the prompt
// back and the game on; the prompt follows the hero out and in; the pet is
// still gone when the shop opens again.
TEST_F(ShopTest, PurchasesPayFromTheGoldHeldAndOnceOwnedCellsGo) {
  StartWithGold(400);
  ASSERT_TRUE(Prompt().activeSelf()) << "the hero starts in the zone";
  TapPrompt();
  ASSERT_TRUE(Shop().Shown());
  EXPECT_FALSE(Prompt().activeSelf());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(Shop().goldData, 400);
  EXPECT_FALSE(Cell(1, 0).gameObject()->activeSelf()) << "the first skill is held already";
  EXPECT_FALSE(Cell(2, 7).gameObject()->activeSelf()) << "off sale";

  TapUi("ShopPanel/Window/TabPet");
  UIShopItem& pet = Cell(2, 0);
  ASSERT_EQ(pet.gold, 300);
  Buy(pet);
  EXPECT_EQ(Gold(), 100);
  EXPECT_FALSE(pet.gameObject()->activeSelf());
  EXPECT_EQ(Toasts().back(), Localized("Toast_SuccessDescription"));
  EXPECT_EQ(Cell(2, 2).textLabel->color, UIShopItem::kTooDear) << "300 against 100";

  TapUi("ShopPanel/Window/TabItem");
  UIShopItem& potion = Cell(0, 0);
  ASSERT_EQ(potion.gold, 100);
  EXPECT_EQ(potion.textLabel->color, UIShopItem::kAffordable) << "100 against 100";
  Buy(potion);
  EXPECT_EQ(Gold(), 0);
  Buy(potion);
  EXPECT_EQ(Toasts().back(), Localized("Toast_NotEnoughGold"));
  EXPECT_EQ(Gold(), 0);
  for (const ListElementItem& tab : Shop().listElementItems)
    for (const Ref<IUIItem>& c : tab.iUIItems) {
      auto* cell = dynamic_cast<UIShopItem*>(c.get());
      if (cell->gold > 0) {
        EXPECT_EQ(cell->textLabel->color, UIShopItem::kTooDear) << cell->gold;
      }
    }

  TapUi("ShopPanel/Window/Close");
  EXPECT_FALSE(Shop().Shown());
  EXPECT_TRUE(Prompt().activeSelf()) << "the zone that opened the shop shows its prompt again";
  EXPECT_EQ(Time::timeScale, 1);
  WalkTo(-2.6f);
  EXPECT_FALSE(Prompt().activeSelf());
  WalkTo(-4.2f);
  ASSERT_TRUE(Prompt().activeSelf());
  TapPrompt();
  EXPECT_EQ(Shop().m_Index, 0) << "the shop keeps its tab";
  EXPECT_FALSE(Cell(2, 0).gameObject()->activeSelf()) << "the pet stays sold";

  const auto saved = SaveJson::Read<UIResourcesData>(Stored("Key_Resources0"));
  EXPECT_EQ(saved.gold, 0);
  EXPECT_EQ(Ui("Top/Status/Gold/GoldText").GetComponent<Text>()->text, "0");
  const auto items = SaveJson::Read<UIItemData>(Stored("Key_Item0"));
  ASSERT_NE(UIChestCell::Held(items, Tab::Pet, Item::Pet_1), nullptr);
  EXPECT_EQ(UIChestCell::Held(items, Tab::Item, Item::ItemHPSmall)->count, 1);
}

// A pet that reaches the inventory another way (a mission reward) is no
// longer offered the next time the shop refreshes.
TEST_F(ShopTest, APetWonElsewhereIsNotSoldAgain) {
  StartWithGold(1000);
  TapPrompt();
  TapUi("ShopPanel/Window/TabPet");
  ASSERT_TRUE(Cell(2, 2).gameObject()->activeSelf());
  TapUi("ShopPanel/Window/Close");
  DataManager::Instance()->SaveDataUIItem(Tab::Pet, Item::Pet_3, 1, true);
  DataManager::Instance()->InvokeActionChest(Tab::Pet);
  TapPrompt();
  EXPECT_FALSE(Cell(2, 2).gameObject()->activeSelf());
}

// Gold from an advert reaches an open shop: its get-gold button opens the
// get-gold panel over it, that panel leads to the offer, and the reward
// landing while the shop is open turns the prices now affordable black.
TEST_F(ShopTest, AnAdvertWatchedFromTheShopTurnsThePricesNowAffordableBlack) {
  auto network = std::make_shared<StandInAdNetwork>(true);
  AdNetwork::Use(network);
  StartWithGold(80);
  TapPrompt();
  UIShopItem& potion = Cell(0, 0);
  ASSERT_EQ(potion.gold, 100);
  EXPECT_EQ(potion.textLabel->color, UIShopItem::kTooDear);

  TapUi("ShopPanel/Window/GetGold");
  EXPECT_TRUE(Ui("Adverts/AddGold/GetGoldPanel").activeSelf());
  EXPECT_TRUE(Shop().Shown()) << "the get-gold panel opens over the shop";
  TapUi("Adverts/AddGold/GetGoldPanel/Watch");
  TapUi("Adverts/OfferPanel/Box/Watch");
  Step(60);
  ASSERT_NE(network->Screen(), nullptr);
  Step(300);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(Shop().goldData, 100) << "the shop re-read its gold";
  EXPECT_EQ(potion.textLabel->color, UIShopItem::kAffordable) << "100 against 100";
  EXPECT_EQ(Cell(2, 0).textLabel->color, UIShopItem::kTooDear) << "300 against 100";
  TapOn(*network->Screen()->transform()->Find("Close")->gameObject());
  EXPECT_TRUE(Shop().Shown());
  Buy(potion);
  EXPECT_EQ(Gold(), 0) << "the potion is bought with the advert's gold";
}

// The zone refuses while the first-play guide is still to come.
TEST_F(ShopTest, TheZoneRefusesDuringTheFirstPlayGuide) {
  StartWithGold(400, false);
  ASSERT_TRUE(Prompt().activeSelf());
  TapPrompt();
  EXPECT_FALSE(Shop().Shown());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_THROW(Shop().Check(Item::ItemHPSmall), std::logic_error);
}

// The hub's close-all: the open shop's zone closes the other panels first,
// then the shop; with two zones, only the one that opened the shop gets its
// prompt back.
TEST_F(ShopTest, TheHubsCloseAllClosesTheOtherPanelsThenTheShopOfTheZoneThatOpenedIt) {
  PlantSlot([](DataManager& s) { s.EndStart(); });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Valley"));
  WaitOutFadeIn();
  UIActive& east = *GameObject::Find("ShopZoneEast")->GetComponent<UIActive>();
  east.ActiveUIGameObjectShop(true);
  DutyManager::Instance()->ActivePanel(true);
  ASSERT_TRUE(Shop().Shown());
  GameManager::Instance()->OffAllPanel();
  EXPECT_FALSE(DutyManager::Instance()->PanelShown());
  EXPECT_FALSE(Shop().Shown());
  EXPECT_TRUE(Prompt("ShopZoneEast").activeSelf());
  EXPECT_FALSE(Prompt("ShopZoneWest").activeSelf());
  EXPECT_EQ(Time::timeScale, 1);
  east.ActiveUIGameObjectShop(true);
  TapUi("ShopPanel/Window/Close");
  EXPECT_TRUE(Prompt("ShopZoneEast").activeSelf());
  EXPECT_FALSE(Prompt("ShopZoneWest").activeSelf());
}

}  // namespace
}  // namespace game::test
