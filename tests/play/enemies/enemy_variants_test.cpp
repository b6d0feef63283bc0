// The six enemy classes side by side on the variants stretch (the goblin and
// a spiderling placed there by the test): one table, a row per step in which
// the classes differ and a cell per class, each cell what that class was
// seen doing; then the points easy to miss, and the mends.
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
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using Pairs = std::vector<StoneData::StoneScene::TimeAndID>;

// The classes in the order of the table's cells.
enum Kind { kController, kFly, kSpawner, kMinion, kOlder, kPassive, kKinds };
const char* const kNames[kKinds] = {"EnemyController", "FlyEnemy", "EnemySpawner", "EnemyProjectileSpawn", "Enemy",
                                    "DoNotAttackEnemy"};
// Ids: the stretch's four, and the two the test places.
constexpr int kIds[kKinds] = {25, 23, 24, 26, 22, 21};
constexpr std::int64_t kPlayTime = 100;

struct Hit {
  float damage;
  bool direction;
  Vector3 position;
};
class Recorder : public Behaviour, public IDamageReceiver {
 public:
  std::vector<Hit> hits;
  void GetDamage(float damage, bool direction, Vector3 position) override { hits.push_back({damage, direction, position}); }
};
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

// Every difference the classes have, class by class: a row per step, a cell
// per class, in the order controller, flyer, spawner, minion, older, passive.
TEST_F(VariantsTest, EachClassDiffersFromTheOrdinaryEnemyExactlyWhereItsPolicySays) {
  struct Row {
    const char* step;
    StoneData stones;  // the slot's record
    std::function<std::string(EnemyCore&)> seen;
    std::array<const char*, kKinds> cells;
  };
  const Row rows[] = {
      {"listens to the return broadcast, and leaves it when destroyed", {},
       [this](EnemyCore& e) {
         SpawnManager& s = *SpawnManager::Instance();
         const size_t before = s.idAction.Count();
         Destroy(e.enemyObject.get());
         Step(1);
         return std::string(before - s.idAction.Count() == 1 ? "listens" : "deaf");
       },
       {"listens", "listens", "listens", "deaf", "deaf", "listens"}},
      {"listed in the stone record at start-up", Listed(5000),
       [](EnemyCore& e) {
         if (e.enemyObject->activeSelf()) return std::string("shown");
         return std::string(e.anim ? "hidden, set up" : "hidden, nothing set up");
       },
       {"hidden, set up", "hidden, set up", "hidden, set up", "shown", "hidden, nothing set up", "hidden, set up"}},
      {"woken by", {},
       [this](EnemyCore& e) {
         FaceRight(e);
         if (!Wake(e)) return std::string("nothing");
         Step(3);
         if (!FacesHero(e)) return std::string("nothing");
         return std::string(e.targetPlayer ? "its zone" : "its own trigger");
       },
       {"its zone", "its zone", "its zone", "its zone", "its own trigger", "nothing"}},
      {"chase", {},
       [this](EnemyCore& e) {
         const Vector3 from = e.transform()->position();
         if (!Wake(e)) return std::string("none");
         Step(2);
         if (!e.rb) return std::string(e.transform()->position().x < from.x ? "transform step" : "none");
         // The hero stands a little lower than every enemy.
         return std::string(e.rb->velocity().y < -0.02f ? "two-dimensional" : "on the ground");
       },
       {"on the ground", "two-dimensional", "two-dimensional", "on the ground", "transform step", "none"}},
      {"in sight while the cooldown runs", {},
       [this](EnemyCore& e) {
         FaceHero(e);
         InSight(e);
         Wake(e);
         e.cooldownTimer = -100;
         Step(3);
         const float from = e.transform()->position().x;
         Step(3);
         if (e.currentSpeed == 0) return std::string("faces and stands");
         return std::string(e.transform()->position().x < from - 0.001f ? "keeps chasing" : "nothing");
       },
       {"faces and stands", "faces and stands", "keeps chasing", "faces and stands", "nothing", "nothing"}},
      {"in sight, cooldown reached", {},
       [this](EnemyCore& e) {
         InSight(e);
         Wake(e);
         GameObject* other = GameObject::Create("LiveMinion");
         e.currentEnemy = other;
         Step(1);
         const bool withMinion = e.isAttacking;
         e.currentEnemy = nullptr;
         Step(1);
         if (!e.isAttacking) return std::string("never");
         return std::string(withMinion ? "attacks" : "attacks while no minion lives");
       },
       {"attacks", "attacks", "attacks while no minion lives", "attacks", "attacks", "never"}},
      {"patrol", {},
       [this](EnemyCore& e) {
         // The left edge raised; patrolling right, toward its right edge.
         Vector3 edge = e.leftEdge->transform()->localPosition();
         e.leftEdge->transform()->SetLocalPosition({edge.x, edge.y + 0.6f, edge.z});
         e.movingLeft = false;
         const Vector3 from = e.transform()->position();
         Step(40);
         const Vector3 to = e.transform()->position();
         if (std::fabs(to.x - from.x) < 0.01f) return std::string("stands");
         std::string s = e.rb ? "by velocity" : "transform step";
         if (to.y > from.y + 0.2f) s += ", rising to its left edge";
         // A flinch under way: a patrol step would turn it right again.
         e.isGetDamage = true;
         FaceHero(e);
         Step(3);
         return s + (FacesHero(e) ? ", held after a hit" : ", on after a hit");
       },
       {"by velocity, held after a hit", "by velocity, rising to its left edge, held after a hit",
        "by velocity, rising to its left edge, held after a hit", "by velocity, held after a hit",
        "transform step, on after a hit", "stands"}},
      {"hit", {},
       [](EnemyCore& e) {
         e.isAttacking = true;
         e.cooldownTimer = 5;
         e.GetDamage(1, false, {0, 0, 0});
         if (e.cooldownTimer == 0) return std::string("restarts its attack");
         e.isAttacking = false;
         e.GetDamage(1, false, {0, 0, 0});
         if (e.isGetDamage) return std::string("flinches");
         return std::string(e.isTakingDamage ? "runs" : "nothing");
       },
       {"flinches", "flinches", "flinches", "flinches", "restarts its attack", "runs"}},
      {"contact", {},
       [](EnemyCore& e) {
         Collider2D& hero = Tagged("Player");
         e.OnTriggerEnter2D(hero);
         const auto& hits = hero.GetComponent<Recorder>()->hits;
         if (hits.empty()) return std::string("none");
         const Hit h = hits[0];
         const bool at = h.position.x == e.transform()->position().x;
         return std::to_string(static_cast<int>(h.damage)) + (h.direction && at ? ", turning the hero" : ", no turning");
       },
       {"15, turning the hero", "15, no turning", "15, turning the hero", "15, turning the hero", "none", "none"}},
      {"death record", {},
       [this](EnemyCore& e) {
         EnemySpawner& spawner = static_cast<EnemySpawner&>(Of(kSpawner));
         spawner.currentEnemy = GameObject::Create("Held");
         Kill(e);
         Step(2);
         const auto* p = Pair(e.id);
         if (!p) return std::string(spawner.currentEnemy ? "none" : "none, a spawner freed");
         if (p->time == 0) return std::string("0: never returns");
         return std::string(p->time == e.apear + DataManager::Instance()->timePlayGame ? "apear + play time" : "?");
       },
       {"apear + play time", "apear + play time", "apear + play time", "none, a spawner freed", "0: never returns",
        "apear + play time"}},
      {"after death", {},
       [this](EnemyCore& e) {
         Ref<GameObject> root(e.enemyObject.get()), own(e.gameObject());
         Kill(e);
         StepSeconds(e.timeDestroy > 0 ? e.timeDestroy + 0.1f : 0.1f);
         if (!root) return std::string("root destroyed after timeDestroy");
         StepSeconds(EnemyCore::kHideAfterDeathSeconds);
         if (!root) return std::string("root destroyed");
         return std::string(own->activeSelf() ? "still shown" : "hidden");
       },
       {"hidden", "hidden", "hidden", "root destroyed", "root destroyed after timeDestroy", "hidden"}},
  };
  for (const Row& row : rows) {
    for (int k = 0; k < kKinds; ++k) {
      LoadStretch(row.stones);
      SCOPED_TRACE(std::string(row.step) + " / " + kNames[k]);
      EXPECT_EQ(row.seen(Of(static_cast<Kind>(k))), row.cells[static_cast<size_t>(k)]);
    }
  }
}

// The clip events each class answers to, and so the only ones the data check lets its clips raise.
TEST_F(VariantsTest, EachClassAnswersExactlyItsRowOfClipEvents) {
  const std::array<std::vector<std::string>, kKinds> rows = {{
      {"ActiveSkill", "CancelSkill", "IsNotAttacking", "RangedAttack", "AudioAttack", "DestroyEnemy"},
      {"ActiveSkill", "CancelSkill", "IsNotAttacking", "RangedAttack", "AudioAttack", "DestroyEnemy"},
      {"SpawnEnemy", "AudioAttack", "DestroyEnemy"},
      {"ActiveSkill", "CancelSkill", "IsNotAttacking", "AudioAttack", "DestroyEnemy"},
      {"ActiveSkill", "CancelSkill", "RangedAttack", "StopTakingDamage"},
      {"DestroyEnemy"},
  }};
  LoadStretch();
  for (int k = 0; k < kKinds; ++k) {
    MethodSet m;
    Of(static_cast<Kind>(k)).Methods(m);
    std::vector<std::string> names;
    for (const auto& e : m.entries()) names.push_back(e.name);
    EXPECT_EQ(names, rows[static_cast<size_t>(k)]) << kNames[k];
  }
}

}  // namespace
}  // namespace game::test
