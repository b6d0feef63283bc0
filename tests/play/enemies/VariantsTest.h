#pragma once
// The variants stretch (tests/fixtures/play/scenes/Enemy_Variants) with one
// enemy of each class: the shroom, the skeleton, the bat and the brood, and
// a goblin and a spiderling the fixture sets down beyond them; probes that
// stand in the sight box or touch the enemy.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/save/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/data/Assets.h"
#include "engine/data/MethodSet.h"
#include "engine/physics/BoxCollider2D.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/enemies/DestroyObject.h"
#include "play/enemies/DoNotAttackEnemy.h"
#include "play/enemies/Enemy.h"
#include "play/enemies/EnemyController.h"
#include "play/enemies/EnemyProjectileSpawn.h"
#include "play/enemies/EnemyRules.h"
#include "play/enemies/EnemySpawner.h"
#include "play/enemies/FlyEnemy.h"
#include "play/items/SpawnManager.h"
#include "play/world/TargetPlayer.h"
#include "tests/play/DamageRecorder.h"
#include "tests/play/PlayTest.h"

namespace game::test {

using namespace engine;
using Pairs = std::vector<StoneData::StoneScene::TimeAndID>;

// The classes in the order of the table's cells.
enum Kind { kController, kFly, kSpawner, kMinion, kOlder, kPassive, kKinds };
const char* const kNames[kKinds] = {"EnemyController", "FlyEnemy", "EnemySpawner", "EnemyProjectileSpawn", "Enemy",
                                    "DoNotAttackEnemy"};
// Ids: the stretch's four, and the two the test places.
constexpr int kIds[kKinds] = {25, 23, 24, 26, 22, 21};
constexpr std::int64_t kPlayTime = 100;

// A cave boss's minion carries the mark through a link component like this one.
class CaveLink : public Behaviour, public DestroyObject {};

class VariantsTest : public PlayTest {
 protected:
  // The stretch, with a goblin and a spiderling set down beyond the brood,
  // on a slot with play time 100 and the stone record `stones`; `before`
  // runs after the load and before anyone's first frame.
  void LoadStretch(const StoneData& stones = {}, const std::function<void()>& before = {}) {
    Plant(std::string(ToString(TypeResourcesKey::Key_TimePlayGame)) + DataManager::kSlotPlaceholder,
          std::to_string(kPlayTime));
    PlantRecord(TypeResourcesKey::Key_StoneData, stones);
    ASSERT_NE(LoadFixtureScene("play/scenes/Enemy_Variants.scene.json"), nullptr);
    Place("Enemy_Goblin", {28, -2.26f}, kIds[kController]);
    Place("Enemy_Spiderling", {32.5f, -2.4f}, kIds[kMinion]);
    if (before) before();
    Step(2);
  }
  static void Place(const char* name, Vector2 at, int id) {
    std::string error;
    GameObject* t = Assets::LoadTemplate(name, error);
    ASSERT_NE(t, nullptr) << error;
    GameObject* root = Instantiate(t, {at.x, at.y, 0}, Quaternion::identity(), nullptr);
    root->GetComponentInChildren<EnemyCore>()->id = id;
  }
  // Every id of the stretch listed, due at `time`.
  static StoneData Listed(std::int64_t time) {
    StoneData stones;
    for (int id : kIds) stones.Add(id, TypeResourcesScenes::Cave, time);
    return stones;
  }
  static EnemyCore& Of(Kind k) {
    for (EnemyCore* e : FindObjectsOfType<EnemyCore>(true))
      if (e->TypeName() == kNames[k]) return *e;
    throw std::runtime_error(std::string("no ") + kNames[k]);
  }
  static Pairs Stones() {
    for (const auto& s : DataManager::Instance()->stoneData.stoneScenes)
      if (s.typeResourcesScenes == TypeResourcesScenes::Cave) return s.id;
    return {};
  }
  static const StoneData::StoneScene::TimeAndID* Pair(int id) {
    static StoneData::StoneScene::TimeAndID found;
    for (const auto& p : Stones())
      if (p.id == id) return &(found = p);
    return nullptr;
  }
  // A collider on the hero's layer standing in the enemy's sight box.
  static GameObject& InSight(EnemyCore& e) {
    const enemy::SightBox box = enemy::SightBoxOf(*e.boxCollider, *e.transform(), e.range, e.colliderDistance);
    GameObject* go = GameObject::Create("Seen");
    go->layer = e.playerLayer.value ? __builtin_ctz(static_cast<unsigned>(e.playerLayer.value)) : 0;
    go->transform()->SetPosition({box.centre.x, box.centre.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    return *go;
  }
  static Collider2D& Tagged(const char* tag, Vector2 at = {-30, 20}) {
    GameObject* go = GameObject::Create(std::string(tag) + "Probe");
    go->tag = tag;
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
    go->AddComponent<Recorder>();
    return *go->GetComponent<Collider2D>();
  }
  // Wakes the enemy the way its class is woken: its zone's flag, or a
  // "Player" contact of its own trigger. False for one that nothing wakes.
  static bool Wake(EnemyCore& e) {
    if (e.targetPlayer) e.targetPlayer->targetPlayer = true;
    else if (e.Policy().aggro == EnemyPolicy::Aggro::OwnTrigger) e.OnTriggerEnter2D(*Hub().GetComponent<Collider2D>());
    else return false;
    return true;
  }
  static void FaceRight(EnemyCore& e) {
    Vector3 s = e.transform()->localScale();
    e.transform()->SetLocalScale({std::fabs(s.x), s.y, s.z});
  }
  static void FaceHero(EnemyCore& e) {
    Vector3 s = e.transform()->localScale();
    e.transform()->SetLocalScale({-std::fabs(s.x), s.y, s.z});
  }
  static bool FacesHero(EnemyCore& e) { return e.transform()->localScale().x < 0; }  // the hero is far left
  static void Kill(EnemyCore& e) { e.currentHp = 0; }
};


}  // namespace game::test
