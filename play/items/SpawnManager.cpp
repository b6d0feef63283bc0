/*
 * Wakes at intervals, gathers the current scene's due ids from the saved stone record, then
 * broadcasts and deletes them one by one. SpawnItem listens for its id to reappear. Without the
 * data store or the game manager a pass does nothing.
 */
#include "play/items/SpawnManager.h"

#include <vector>

#include "core/save/DataManager.h"
#include "core/services/GameManager.h"

namespace game {

void SpawnManager::Start() { StartRoutine(Scan()); }

Routine SpawnManager::Scan() {
  co_await WaitSeconds(kFirstPassSeconds);
  while (true) {
    co_await NextFrame();
    Pass();
    co_await WaitSeconds(kPassSeconds);
  }
}

void SpawnManager::Pass() {
  DataManager* store = DataManager::Instance();
  GameManager* flow = GameManager::Instance();
  if (!store || !flow) return;
  const std::int64_t now = store->timePlayGame;
  const TypeResourcesScenes scene = flow->typeResourcesScenes;
  // The due ids first: each removal shrinks the list being walked.
  std::vector<int> due;
  for (const StoneData::StoneScene& entry : store->stoneData.stoneScenes) {
    if (entry.typeResourcesScenes != scene) continue;
    // At play time 500 a pair of 499 is due, while one of 500 waits for a later pass.
    for (const StoneData::StoneScene::TimeAndID& pair : entry.id)
      if (IsDue(pair.time, now)) due.push_back(pair.id);
  }
  for (int id : due) {
    if (idAction.HasSubscribers()) idAction.Invoke(id);
    // The pair goes even when nobody listened.
    store->RemoveDataStone(id, scene);
  }
}

}  // namespace game
