// The six enemy classes side by side on the variants stretch (the goblin and
// a spiderling placed there by the test): one table, a row per step in which
// the classes differ and a cell per class, each cell what that class was
// seen doing; then the points easy to miss, and the mends.
#include <gtest/gtest.h>

#include "engine/data/MethodSet.h"
#include "tests/play/enemies/VariantsTest.h"

namespace game::test {
namespace {

// Every difference the classes have, class by class: a row per step, a cell
// per class, in the order controller, flyer, spawner, minion, older, passive.
TEST_F(VariantsTest, EachClassDiffersFromTheOrdinaryEnemyExactlyWhereItsPolicySays) {
  // A row's seen drives one freshly loaded enemy and puts into words what it did; the loop
  // compares that text with the cell at the enemy's Kind. Cells must therefore keep the enum's
  // order, and their wording must match the returned strings exactly.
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
         // Counted before and after rather than against a fixed number, so the other enemies'
         // subscriptions cancel out. The step between is needed because a destroyed object goes
         // only at the end of the frame.
         const size_t before = s.idAction.Count();
         Destroy(e.enemyObject.get());
         Step(1);
         return std::string(before - s.idAction.Count() == 1 ? "listens" : "deaf");
       },
       {"listens", "listens", "listens", "deaf", "deaf", "listens"}},
      {"listed in the stone record at start-up", Listed(5000),
       [](EnemyCore& e) {
         // Every id is listed with time 5000 against a play time of 100, so none is due back yet.
         // A null anim is the sign that start-up stopped before setting the enemy up.
         if (e.enemyObject->activeSelf()) return std::string("shown");
         return std::string(e.anim ? "hidden, set up" : "hidden, nothing set up");
       },
       {"hidden, set up", "hidden, set up", "hidden, set up", "shown", "hidden, nothing set up", "hidden, set up"}},
      {"woken by", {},
       [this](EnemyCore& e) {
         // Turned away from the hero first, so that facing left afterwards can only come from the
         // waking.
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
         // Without a body there is no velocity to read, so movement toward the hero, who is at
         // smaller x, is judged by position.
         if (!e.rb) return std::string(e.transform()->position().x < from.x ? "transform step" : "none");
         // The hero stands a little lower than every enemy.
         return std::string(e.rb->velocity().y < -0.02f ? "two-dimensional" : "on the ground");
       },
       {"on the ground", "two-dimensional", "two-dimensional", "on the ground", "transform step", "none"}},
      {"in sight while the cooldown runs", {},
       [this](EnemyCore& e) {
         // The facing is set before the probe is placed, because the sight box is worked out from
         // the enemy's transform.
         FaceHero(e);
         InSight(e);
         Wake(e);
         // The timer counts upward, so -100 keeps the attack out of reach for all six frames.
         e.cooldownTimer = -100;
         Step(3);
         // The first three frames let the reaction settle; only the next three are measured.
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
         // Read once with a minion held and once without. An enemy that ignores minions is already
         // attacking here, while the spawner gives false now and true after the field is cleared.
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
         // A flyer closes only a frame-time share of the height gap each frame, so forty frames
         // cover part of the 0.6; a rise of more than 0.2 is enough to tell it from a walker.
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
         // Mid-attack, a hit makes no ordinary enemy flinch, so the first hit can show only the
         // older enemy's reset of the timer from 5 to 0. The second hit, with the attack flag
         // cleared, brings out the flinch or the run.
         e.isAttacking = true;
         e.cooldownTimer = 5;
         e.GetDamage(1, false, {0, 0, 0});
         if (e.cooldownTimer == 0) return std::string("restarts its attack");
         e.isAttacking = false;
         e.GetDamage(1, false, {0, 0, 0});
         // Asked before isTakingDamage, since a flinching enemy can have both flags set.
         if (e.isGetDamage) return std::string("flinches");
         return std::string(e.isTakingDamage ? "runs" : "nothing");
       },
       {"flinches", "flinches", "flinches", "flinches", "restarts its attack", "runs"}},
      {"contact", {},
       [](EnemyCore& e) {
         // The probe stands far off at (-30, 20) and the contact is called by hand, so a recorded
         // x equal to the enemy's shows that the enemy passed its own position.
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
         // The spawner is given something to hold so that a minion's death can be seen to free it.
         // The field is read only when the dead enemy left no pair.
         spawner.currentEnemy = GameObject::Create("Held");
         Kill(e);
         Step(2);
         const auto* p = Pair(e.id);
         if (!p) return std::string(spawner.currentEnemy ? "none" : "none, a spawner freed");
         // Zero is told apart first: a pair is due only when its time is above 1, so this one
         // stays for good.
         if (p->time == 0) return std::string("0: never returns");
         return std::string(p->time == e.apear + DataManager::Instance()->timePlayGame ? "apear + play time" : "?");
       },
       {"apear + play time", "apear + play time", "apear + play time", "none, a spawner freed", "0: never returns",
        "apear + play time"}},
      {"after death", {},
       [this](EnemyCore& e) {
         // These references are taken while the enemy lives; once the root is destroyed, e itself
         // must no longer be used.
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
      // The stretch is loaded anew for each cell, as the rows kill enemies, move edges and leave
      // probes behind that would spoil the next reading.
      LoadStretch(row.stones);
      SCOPED_TRACE(std::string(row.step) + " / " + kNames[k]);
      EXPECT_EQ(row.seen(Of(static_cast<Kind>(k))), row.cells[static_cast<size_t>(k)]);
    }
  }
}

// The clip events each class answers to, and so the only ones the data check lets its clips raise.
TEST_F(VariantsTest, EachClassAnswersExactlyItsRowOfClipEvents) {
  // The lists are compared as whole vectors, so the order in which a class registers its events
  // counts as well as their names.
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
