// The pet service on _Sample: one hidden pet per row made at creation, the
// saved pet equipped by the scene's start, equipping and unequipping as the
// table says (the new power before the old one is undone), the target
// broadcast and the hero's hits that feed it, and a bad table refused at load.
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "play/pets/Pet_1.h"
#include "play/pets/Pet_2.h"
#include "play/pets/Pet_3.h"
#include "play/pets/Pet_6.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerSkill.h"
#include "tests/play/pets/PetTest.h"

namespace game::test {
namespace {

using namespace engine;
using Item = TypeResourcesItemData;

class PetServiceTest : public PetTest {};

TEST_F(PetServiceTest, EveryPetIsMadeHiddenUnderTheServiceAndTheSavedOneComesUp) {
  StartWith(Item::Pet_3);
  const auto& rows = Pets().petTypes;
  ASSERT_EQ(rows.size(), 8u);
  for (size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(static_cast<int>(rows[k].typeResourcesItemData), 210 + 10 * static_cast<int>(k)) << "table order";
    ASSERT_TRUE(rows[k].pet);
    EXPECT_EQ(rows[k].pet->transform()->parent(), Pets().transform());
    EXPECT_EQ(rows[k].pet->activeSelf(), k == 2) << "only the saved pet is shown";
  }
  EXPECT_EQ(Pets().petCurrent.get(), &Pet("Pet_3"));
  EXPECT_FLOAT_EQ(Hub().damageReceiverOfPlayer->immuneDamage, Power<Pet_3>("Pet_3").defense);
  EXPECT_GT(Power<Pet_3>("Pet_3").defense, 0);
}

struct Equip {
  const char* what;
  Item first, then;
  const char* shown;  // the pet left shown, or none
  bool moveBonus, attackBonus;
};

TEST_F(PetServiceTest, EquippingRunsTheNewPowerBeforeUndoingTheOld) {
  const Equip cases[] = {
      {"switching leaves the old bonus at 0 and the new one on", Item::Pet_1, Item::Pet_2, "Pet_2", false, true},
      {"the equipped pet again: shown, its power undone by its own Remove", Item::Pet_1, Item::Pet_1, "Pet_1", false,
       false},
      {"No_Item unequips", Item::Pet_1, Item::No_Item, nullptr, false, false},
      {"an item without a pet unequips", Item::Pet_2, Item::Skill_1, nullptr, false, false},
      {"No_Item with none equipped changes nothing", Item::No_Item, Item::No_Item, nullptr, false, false},
  };
  for (const Equip& c : cases) {
    SCOPED_TRACE(c.what);
    StartWith(c.first);
    Pets().UpdatePet(c.then);
    GameObject* shown = c.shown ? &Pet(c.shown) : nullptr;
    EXPECT_EQ(Pets().petCurrent.get(), shown);
    for (const TypePet& row : Pets().petTypes)
      EXPECT_EQ(row.pet->activeSelf(), row.pet.get() == shown) << row.pet->name;
    const float move = Power<Pet_1>("Pet_1").speedMove;
    EXPECT_FLOAT_EQ(Hub().playerMovement->speedMultiDefault, c.moveBonus ? move + 1 : 1);
    EXPECT_FLOAT_EQ(Hub().playerAnimation->speedMultix, c.moveBonus ? move : 0);
    const float attack = Pet("Pet_2").GetComponent<Pet_2>()->speedAttack;
    EXPECT_FLOAT_EQ(Hub().playerAnimation->speedAttack, c.attackBonus ? attack : 0);
    EXPECT_FLOAT_EQ(Hub().playerSkill->timeAttackMulti, c.attackBonus ? attack : 0);
  }
}

// The broadcast reaches listeners only with an object that lives and is
// itself active; a parent's flag is not consulted.
TEST_F(PetServiceTest, TheTargetReachesListenersOnlyWithALiveSelfActiveObject) {
  StartWith(Item::No_Item);
  std::vector<GameObject*> heard;
  GameObject* owner = GameObject::Create("Listener");
  const EventToken token = Pets().GetAction(owner, [&](GameObject* o) { heard.push_back(o); });
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->transform());
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  parent->SetActive(false);
  Pets().SetTarget(child);
  Pets().SetTarget(hidden);
  Pets().SetTarget(nullptr);
  EXPECT_EQ(heard, std::vector<GameObject*>{child}) << "the child of a hidden parent is itself active";
  Pets().RemoveAction(token);
  Pets().SetTarget(child);
  EXPECT_EQ(heard.size(), 1u) << "removed by its token";
}

// The hero's hitbox tells the companion what it struck, through the attack
// button; unequipped, the companion no longer listens.
TEST_F(PetServiceTest, TheHerosStrikeOnAnEnemyBecomesTheCompanionsTarget) {
  StartWith(Item::Pet_6);
  Pet_6& companion = Power<Pet_6>("Pet_6");
  GameObject* goblin = GameObject::Find("Enemy_Goblin")->transform()->Find("Body")->gameObject();
  Hub().rigid->SetPosition({goblin->transform()->position().x - 0.9f, HeroAt().y});
  WaitUntilHeroRests();
  EXPECT_FALSE(companion._target) << "no hit yet";
  const Vector2 attack = ScreenPointOf("Attack");
  Touch(1, TouchPhase::Began, attack);
  Touch(1, TouchPhase::Ended, attack);
  for (int i = 0; i < 30 && !companion._target; ++i) Step(1);
  EXPECT_EQ(companion._target.get(), goblin);
  Pets().UpdatePet(Item::No_Item);
  EXPECT_FALSE(Pets().action.HasSubscribers());
}

// A table that the service cannot equip from fails the load, each fault
// naming the table row, its asset file and the template.
TEST_F(PetServiceTest, ABadTableFailsTheLoadNamingRowFileAndTemplate) {
  Application::SetContentDirectory(FixturePath("play/pet_content"));
  struct Case {
    const char* table;
    std::vector<const char*> says;
  } const cases[] = {
      {"SOPetManager_Bad",
       {"Bad.scene.json: Pets.PetManager.SOPetManager: 'SOPetManager_Bad' row 0",
        "SOPet_NotAPet.json'): item 100 is not a pet",
        "row 1 ('", "Pet_NoMove.json', object 'Pet_NoMove' has no PetMove",
        "Pet_TwoPowers.json', object 'Pet_TwoPowers' has 2 pet powers",
        "Pet_NoPower.json', object 'Pet_NoPower' has 0 pet powers"}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(LoadSceneJson(std::string(R"({"objects": [{"id": 1, "name": "Pets", "components": [
        {"type": "PetManager", "SOPetManager": ")") + c.table + R"("}]}]})", "Bad"), nullptr);
    for (const char* s : c.says) EXPECT_TRUE(log.Contains(s)) << s;
    EXPECT_EQ(log.Count("SOPetManager_Bad' row 4"), 0) << "the good row passes";
  }
  LogCapture log;
  ASSERT_NE(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Pets", "components": [
      {"type": "PetManager", "SOPetManager": "SOPetManager_Good"}]}]})", "Good"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_EQ(Pets().petTypes.size(), 1u);
  EXPECT_FALSE(Pets().petTypes[0].pet->activeSelf());
}

}  // namespace
}  // namespace game::test
