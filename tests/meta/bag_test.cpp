// The bag through the shipped interface, by touches on its real buttons: the
// tabs, consumables used on the hero or refused, pets equipped and skills
// chosen, the statistics, and the note.
#include <stdexcept>

#include "core/save/DataManager.h"
#include "core/save/SaveJson.h"
#include "engine/runtime/Time.h"
#include "meta/missions/DutyManager.h"
#include "meta/panels/UIChest.h"
#include "play/input/InputManager.h"
#include "meta/panels/UIChestItem.h"
#include "meta/panels/UIChestPet.h"
#include "meta/panels/UIChestSkill.h"
#include "play/combat/SkillManager.h"
#include "play/pets/PetManager.h"
#include "play/pets/Pet_1.h"
#include "play/player/PlayerInfor.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
using Item = TypeResourcesItemData;
using Tab = TypeResourcesUIItem;

TEST(BagStatistics, FloatsAreWrittenWithAtMostSevenSignificantDigits) {
  struct Row {
    float value;
    const char* text;
  };
  const Row rows[] = {{100, "100"}, {12.5f, "12.5"}, {1.2f * 100.0f, "120"}, {0.1f + 0.2f, "0.3"}, {90, "90"},
                      {1234567.0f, "1234567"}, {33.333333f, "33.33333"}};
  for (const Row& r : rows) EXPECT_EQ(UIChest::Number(r.value), r.text) << r.value;
}

class BagTest : public MetaTest {
 protected:
  static UIChest& Bag() { return *GameObject::Find("UICanvas")->transform()->Find("safe/BagPanel")->gameObject()->GetComponent<UIChest>(); }
  template <typename C>
  static C& Cell(int tab, int entry) {
    return *dynamic_cast<C*>(Bag().listElementItems.at(tab).iUIItems.at(entry).get());
  }
  static PlayerInfor& Stats() { return *Hub().playerInfor; }
  void OpenBag() {
    TapUi("MetaHud/BagButton");
    ASSERT_TRUE(Bag().Shown());
  }
  static const std::string& Label(Text* t) { return t->text; }
  static GameObject& UseButton(UIChestItem& cell) { return *cell.transform()->Find("Use")->gameObject(); }
  void PlantBag() {
    PlantSlot([](DataManager& s) {
      s.SaveDataUIResources(-1, 40, -1, -1);
      s.SaveDataUIItem(Tab::Item, Item::ItemHPSmall, 2, true);
      s.SaveDataUIItem(Tab::Item, Item::ItemManaSmall, 1, true);
      s.SaveDataUIItem(Tab::Item, Item::ItemDamageSmall, 1, true);
      s.SaveDataUIItem(Tab::Pet, Item::Pet_1, 1, true);
      s.SaveDataUIItem(Tab::Pet, Item::Pet_3, 1, true);
      s.SaveDataUIItem(Tab::Skill, Item::Skill_2, 1, true);
      s.EndStart();
    });
    StartSample();
  }
};

// Potions heal the hero and go, a mana potion at full mana is refused with
// its toast, a strength potion shows in the damage label; the statistics
// and the inventory are saved.
TEST_F(BagTest, ConsumablesActOnTheHeroOrAreRefusedByTheRules) {
  PlantBag();
  OpenBag();
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(Label(Bag().textHP.get()), "40/100");
  auto& potion = Cell<UIChestItem>(0, 0);
  auto& mana = Cell<UIChestItem>(0, 2);
  auto& strength = Cell<UIChestItem>(0, 4);
  EXPECT_FALSE(Cell<UIChestItem>(0, 1).gameObject()->activeSelf()) << "not held: hidden";
  EXPECT_EQ(Label(potion.textCount.get()), "2");

  TapOn(UseButton(potion));
  EXPECT_FLOAT_EQ(Stats().health, 90);
  EXPECT_EQ(Label(potion.textCount.get()), "1");
  EXPECT_EQ(Label(Bag().textHP.get()), "90/100");
  TapOn(UseButton(potion));
  EXPECT_FLOAT_EQ(Stats().health, 100);
  EXPECT_FALSE(potion.gameObject()->activeSelf()) << "the last one used";

  TapOn(UseButton(mana));
  EXPECT_EQ(Toasts().back(), Localized("Toast_FullMana"));
  EXPECT_TRUE(mana.gameObject()->activeSelf());
  EXPECT_EQ(mana.count, 1);

  TapOn(UseButton(strength));
  EXPECT_FLOAT_EQ(Stats().damageMulti, 1.2f);
  EXPECT_EQ(Label(Bag().textDamage.get()), "120%");
  Step(1);
  const auto saved = SaveJson::Read<UIResourcesData>(Stored("Key_Resources0"));
  EXPECT_FLOAT_EQ(saved.hp, 100);
  EXPECT_FLOAT_EQ(saved.damage, 1.2f);
  const auto items = SaveJson::Read<UIItemData>(Stored("Key_Item0"));
  EXPECT_EQ(UIChestCell::Held(items, Tab::Item, Item::ItemHPSmall), nullptr);
  ASSERT_NE(UIChestCell::Held(items, Tab::Item, Item::ItemManaSmall), nullptr);
  EXPECT_EQ(UIChestCell::Held(items, Tab::Item, Item::ItemDamageSmall), nullptr);
  for (const GameObject* effect : {GameObject::Find("Use_ItemHPSmall"), GameObject::Find("Use_ItemDamageSmall")})
    EXPECT_EQ(effect, nullptr) << "an effect destroys itself once it acted";
}

// A pet cell equips its pet ("Remove", red, on the equipped one); a skill
// cell chooses its skill ("Used", grey and inert); both announce their tab.
TEST_F(BagTest, PetsAreEquippedAndSkillsChosenFromTheirCells) {
  PlantBag();
  OpenBag();
  TapUi("BagPanel/Window/TabPet");
  EXPECT_EQ(Bag().m_Index, 2);
  auto& pet1 = Cell<UIChestPet>(2, 0);
  auto& pet3 = Cell<UIChestPet>(2, 2);
  EXPECT_FALSE(Cell<UIChestPet>(2, 1).gameObject()->activeSelf());
  EXPECT_EQ(Label(pet1.textCount.get()), Localized("Equip"));
  TapOn(*pet1.imageButton->gameObject());
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.typeResourcesItemDataPet, Item::Pet_1);
  ASSERT_TRUE(PetManager::Instance()->petCurrent);
  EXPECT_NE(PetManager::Instance()->petCurrent->GetComponent<Pet_1>(), nullptr) << "the pet beside the hero";
  EXPECT_EQ(Label(pet1.textCount.get()), Localized("Remove"));
  EXPECT_EQ(pet1.imageButton->color, UIChestPet::kRemoveTint);
  EXPECT_EQ(Label(pet3.textCount.get()), Localized("Equip"));

  TapUi("BagPanel/Window/TabSkill");
  auto& skill1 = Cell<UIChestSkill>(1, 0);
  auto& skill2 = Cell<UIChestSkill>(1, 1);
  EXPECT_EQ(Label(skill1.textCount.get()), Localized("Used"));
  const int clicks = StartsOf("Click");
  TapOn(*skill1.imageButton->gameObject());
  EXPECT_EQ(StartsOf("Click"), clicks) << "the chosen skill's press does nothing";
  TapOn(*skill2.imageButton->gameObject());
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.typeResourcesItemData, Item::Skill_2);
  EXPECT_EQ(Label(skill2.textCount.get()), Localized("Used"));
  EXPECT_EQ(skill2.imageButton->color, UIChestSkill::kUsedTint);
  EXPECT_EQ(Label(skill1.textCount.get()), Localized("Use"));
  Step(1);
  const auto saved = SaveJson::Read<UIResourcesData>(Stored("Key_Resources0"));
  EXPECT_EQ(saved.typeResourcesItemDataPet, Item::Pet_1);
  EXPECT_EQ(saved.typeResourcesItemData, Item::Skill_2);

  TapUi("BagPanel/Window/TabPet");
  TapOn(*pet1.imageButton->gameObject());
  EXPECT_EQ(DataManager::Instance()->uIResourcesData.typeResourcesItemDataPet, Item::No_Item);
  EXPECT_FALSE(PetManager::Instance()->petCurrent);
  EXPECT_EQ(Label(pet1.textCount.get()), Localized("Equip"));
}

// The tabs: the first chosen silently at the first showing, the chosen one
// white at 1.1 and the others grey at 1, a press feedback only on the
// others, the note at twice the picture, and back to the first tab with a
// click whenever the bag is shown again.
TEST_F(BagTest, TabsNoteAndReturnToTheFirstTab) {
  PlantBag();
  const int clicks = StartsOf("Click");
  OpenBag();
  EXPECT_EQ(StartsOf("Click"), clicks + 1) << "the first showing clicks once, the tab choice is silent";
  ListElementItem& items = Bag().listElementItems[0];
  ListElementItem& pets = Bag().listElementItems[2];
  EXPECT_EQ(items.image->color, ABUIItemManager::kTabChosen);
  EXPECT_FLOAT_EQ(items.image->transform()->localScale().x, 1.1f);
  EXPECT_EQ(pets.image->color, ABUIItemManager::kTabOther);
  Bag().SetScale(0);
  Bag().ResetScale(0);
  EXPECT_FLOAT_EQ(items.image->transform()->localScale().x, 1.1f) << "the chosen tab keeps its scale";
  Bag().SetScale(2);
  EXPECT_FLOAT_EQ(pets.image->transform()->localScale().x, 1.1f);
  Bag().ResetScale(2);
  EXPECT_FLOAT_EQ(pets.image->transform()->localScale().x, 1);

  auto& potion = Cell<UIChestItem>(0, 0);
  TapOn(*potion.image->gameObject());
  EXPECT_TRUE(Bag().imageNote->gameObject()->activeSelf());
  EXPECT_EQ(Bag().imageNote->rectTransform()->sizeDelta(), potion.image->rectTransform()->sizeDelta() * 2);
  EXPECT_EQ(Label(Bag().textNote.get()), Localized("Item_ItemHPSmall"));

  TapUi("BagPanel/Window/TabPet");
  EXPECT_FALSE(Bag().imageNote->gameObject()->activeSelf());
  TapUi("BagPanel/Window/Close");
  EXPECT_FALSE(Bag().Shown());
  EXPECT_EQ(Time::timeScale, 1);
  const int before = StartsOf("Click");
  OpenBag();
  EXPECT_EQ(Bag().m_Index, 0);
  EXPECT_EQ(StartsOf("Click"), before + 1) << "only the return to the first tab clicks";
  EXPECT_EQ(Label(Bag().textNote.get()), Localized("Null"));
}

// The controls' close-all closes the open bag and the open mission panel,
// and leaves closed ones alone.
TEST_F(BagTest, TheControlsCloseAllClosesTheBagAndTheMissionPanel) {
  PlantBag();
  OpenBag();
  DutyManager::Instance()->ActivePanel(true);
  InputManager::Instance()->OffAllPanel();
  EXPECT_FALSE(Bag().Shown());
  EXPECT_FALSE(DutyManager::Instance()->PanelShown());
  EXPECT_EQ(Time::timeScale, 1);
  const int clicks = StartsOf("Click");
  InputManager::Instance()->OffAllPanel();
  EXPECT_EQ(StartsOf("Click"), clicks) << "nothing was open";
}

// No bag while the hero has no control; the bag answers no price question.
TEST_F(BagTest, TheBagStaysShutWhileTheHeroHasNoControl) {
  PlantBag();
  Hub().SetEnabled(false);
  TapUi("MetaHud/BagButton");
  EXPECT_FALSE(Bag().Shown());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_THROW(Bag().Check(1.0f), std::logic_error);
}

// A mission reward or a pickup reaches an open bag through the chest
// notification; the stone counter follows the same notification.
TEST_F(BagTest, TheInventoryNotificationKeepsTheOpenBagAndTheStoneCounterCurrent) {
  PlantBag();
  OpenBag();
  DataManager& store = *DataManager::Instance();
  store.SaveDataUIItem(Tab::Item, Item::ItemHPSmall, 3, true);
  store.InvokeActionChest(Tab::Item);
  EXPECT_EQ(Label(Cell<UIChestItem>(0, 0).textCount.get()), "5");
  store.SaveDataUIItem(Tab::Other, Item::ItemStone, 2, true);
  store.InvokeActionChest(Tab::Other);
  EXPECT_EQ(Ui("MetaHud/Stones/StoneText").GetComponent<Text>()->text, "2/3");
  EXPECT_EQ(Label(Cell<UIChestItem>(3, 0).textCount.get()), "2");
}

}  // namespace
}  // namespace game::test
