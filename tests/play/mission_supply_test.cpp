// The shipped road gives every material mission enough to finish, even to a
// player who missed a drop: an uncollected drop vanishes after a while and
// an enemy of the older kind falls for good, so a material must come from a
// source that comes back (an enemy with a return delay, a breakable stone)
// in the scene that opens the mission or a later one on the road, or from
// placed pickups, which wait where they stand, as many as the target.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "meta/missions/DutyManager.h"
#include "meta/missions/SODuty.h"
#include "meta/missions/SODutyManager.h"
#include "play/enemies/DoNotAttackEnemy.h"
#include "play/enemies/EnemyController.h"
#include "play/enemies/EnemySpawner.h"
#include "play/enemies/FlyEnemy.h"
#include "play/items/ItemContact.h"
#include "play/items/ItemManager.h"
#include "play/items/ItemReward.h"
#include "play/items/ProcessDuty.h"
#include "play/items/SpawnItem.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Scene = TypeResourcesScenes;

// The road in the order a slot plays it; the last scene holds nothing to collect.
const Scene kRoad[] = {Scene::_Sample, Scene::Valley, Scene::Castle, Scene::Forest, Scene::Swamp, Scene::Cave};

// What one scene gives for the missions.
struct Supply {
  std::set<TypeResourcesDuty> returning;      // kinds some returning source's loot reports
  std::map<TypeResourcesDuty, int> pickups;   // reports of the placed one-time pickups, by kind
};

// The mission kinds a drop of each world item reports, read from the scene's drop templates.
std::map<TypeResourcesItem, std::vector<TypeResourcesDuty>> ReportsOfDrops() {
  std::map<TypeResourcesItem, std::vector<TypeResourcesDuty>> reports;
  ItemManager* pool = ItemManager::Instance();
  if (!pool || !pool->sOItemManager) return reports;
  for (const Ref<SOItem>& item : pool->sOItemManager->sODuties) {
    if (!item || !item->itemTemplate) continue;
    if (const ProcessDuty* hook = item->itemTemplate->GetComponent<ProcessDuty>())
      for (const ProcessDuty::DutyIn& in : hook->dutyIns) reports[item->typeResourcesItem].push_back(in.typeResourcesDuty);
  }
  return reports;
}

// Whether the loot on this object comes again: a returning enemy or a breakable stone.
bool Returns(const GameObject& o) {
  auto returning = [](const EnemyCore* e) { return e && e->apear > 0; };
  if (returning(o.GetComponent<EnemyController>()) || returning(o.GetComponent<FlyEnemy>()) ||
      returning(o.GetComponent<EnemySpawner>()) || returning(o.GetComponent<DoNotAttackEnemy>()))
    return true;
  const SpawnItem* stone = o.GetComponent<SpawnItem>();
  return stone && stone->timeActive > 0;
}

Supply SupplyOfActiveScene() {
  Supply supply;
  const auto reports = ReportsOfDrops();
  for (ItemReward* loot : FindObjectsOfType<ItemReward>(true)) {
    if (!Returns(*loot->gameObject())) continue;
    for (const ItemReward::ListItem& entry : loot->lists) {
      const auto it = reports.find(entry.typeResourcesItem);
      if (it != reports.end()) supply.returning.insert(it->second.begin(), it->second.end());
    }
  }
  for (ItemContact* pickup : FindObjectsOfType<ItemContact>(true))
    if (const ProcessDuty* hook = pickup->gameObject()->GetComponent<ProcessDuty>())
      for (const ProcessDuty::DutyIn& in : hook->dutyIns) supply.pickups[in.typeResourcesDuty] += in.count;
  return supply;
}

class MissionSupplyTest : public PlayTest {};

TEST_F(MissionSupplyTest, EveryMaterialMissionHasASourceThatLastsInOrAfterTheSceneThatOpensIt) {
  std::vector<Supply> road;
  for (Scene scene : kRoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(std::string(ToString(scene))));
    Step(1);
    road.push_back(SupplyOfActiveScene());
  }
  const auto managers = FindObjectsOfType<DutyManager>(true);
  ASSERT_FALSE(managers.empty()) << "no mission service in the road's last scene";
  const SODutyManager* table = managers[0]->sODutyManager.get();
  ASSERT_NE(table, nullptr) << "no mission table on the road";

  // Where on the road each mission opens: the seeded ones from the first scene, the others on their scene's first entry.
  std::map<const SODuty*, size_t> opens;
  for (const Ref<SODuty>& duty : table->sODutys)
    for (TypeResourcesDuty seeded : table->typeResourcesDutys)
      if (duty && duty->typeResourcesDuty == seeded) opens.emplace(duty.get(), 0);
  for (const NodeScene& node : table->nodeScenes)
    for (size_t i = 0; i < std::size(kRoad); ++i)
      if (kRoad[i] == node.typeResourcesScenes)
        for (const Ref<SODuty>& duty : node.openTypeResourcesDutys) opens.emplace(duty.get(), i);

  for (const Ref<SODuty>& duty : table->sODutys) {
    // A boss mission takes nothing into the bag; its count is the fight.
    if (!duty || duty->typeResourcesItemData == TypeResourcesItemData::No_Item) continue;
    SCOPED_TRACE(static_cast<int>(duty->typeResourcesDuty));
    const auto open = opens.find(duty.get());
    ASSERT_NE(open, opens.end()) << "the mission never opens";
    bool lasts = false;
    int placed = 0;
    for (size_t i = open->second; i < road.size(); ++i) {
      lasts = lasts || road[i].returning.count(duty->typeResourcesDuty) > 0;
      placed += road[i].pickups[duty->typeResourcesDuty];
    }
    EXPECT_TRUE(lasts || placed >= duty->process)
        << "from " << ToString(kRoad[open->second]) << " on, nothing that comes back gives it, and the "
        << placed << " placed pickups fall short of " << duty->process;
  }
}

}  // namespace
}  // namespace game::test
