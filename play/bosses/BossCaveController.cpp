#include "play/bosses/BossCaveController.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Time.h"
#include "play/bosses/DamageSenderOfBoss.h"
#include "play/bosses/EnemyBossCave.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerInfor.h"

namespace game {

void BossCaveController::Fields(FieldSet& f) {
  ABBoss::Fields(f);
  f("index", index);
  f("changeStateTime", changeStateTime);
  f("timer", timer);
  f("spawnTemplates", spawnTemplates);
  f("Point", Point);
  f("maxSpawnCount", maxSpawnCount);
  f("damageBoom", damageBoom);
  f("spawnList", spawnList);
}

void BossCaveController::Methods(MethodSet& m) {
  m("StopDie", &BossCaveController::StopDie);
  m("EndBoom", &BossCaveController::EndBoom);
  m("AudioSpawn", &BossCaveController::AudioSpawn);
  m("AudioDie", &BossCaveController::AudioDie);
  m("AudioBoom", &BossCaveController::AudioBoom);
}

void BossCaveController::OnLoaded(LoadContext& ctx) {
  ABBoss::OnLoaded(ctx);
  if (!Point && !spawnTemplates.empty()) ctx.Error("Point", "names no spawn point, so no minion can be called");
  for (const auto& t : spawnTemplates)
    if (!t) ctx.Error("spawnTemplates", "names a template that is none");
}

void BossCaveController::Start() {
  ABBoss::Start();
  index = 0;
  allowMove = false;
  StartRoutine(Appear());
  DisableDamageBoom();
}

// The boss fades in, its colour kept, with the camera shaking; once it is
// fully shown the player has control back and the calls begin.
Routine BossCaveController::Appear() {
  co_await WaitSeconds(kAppearWait);
  const auto* sprite = GetComponent<SpriteRenderer>();
  co_await FadeIn(sprite ? sprite->color : Color{});
  GivePlayerControl();
  allowMove = true;
  co_await WaitSeconds(kAppearWait);
}

// While the list is full the timer runs on, so the next call comes at the
// first step after a minion ends once the time has passed.
void BossCaveController::FixedUpdate() {
  if (!allowMove) return;
  timer += Time::fixedDeltaTime;
  if (timer < changeStateTime || static_cast<int>(spawnList.size()) >= maxSpawnCount) return;
  timer = 0;
  if (Animator* a = animator.get()) a->SetTrigger(kSpawn);
  SpawnRandom();
}

// The templates in turn. Only an instance carrying a minion link counts.
void BossCaveController::SpawnRandom() {
  if (spawnTemplates.empty()) return;
  const GameObject* original = spawnTemplates[static_cast<size_t>(index)].get();
  Transform* at = Point ? Point->transform() : nullptr;
  GameObject* made = original && at ? Instantiate(original, at->position(), at->rotation(), at) : nullptr;
  if (made) {
    if (auto* link = made->GetComponentInChildren<EnemyBossCave>(true)) {
      link->Init(this);
      spawnList.push_back(link);
    }
    made->SetActive(true);
  }
  index = (index + 1) % static_cast<int>(spawnTemplates.size());
}

void BossCaveController::OnEnemyKilled(EnemyBossCave* enemyBossCave) {
  const auto it = std::find_if(spawnList.begin(), spawnList.end(),
                               [&](const Ref<EnemyBossCave>& e) { return e.get() == enemyBossCave; });
  if (it != spawnList.end()) spawnList.erase(it);
  // Every report costs, also one from a minion no longer listed.
  if (DamageSenderOfBoss* holder = damageSenderOfBoss.get()) holder->GetDamage(kMinionCost, false, {});
}

void BossCaveController::SetPositionDefault() { transform()->SetPosition(kSpot); }

void BossCaveController::ActiveAnimationBossDeath() {
  allowMove = false;
  StopAllRoutines();
  SetBool(kDie, true);
  SetBool(kBoom, true);
  EnableDamageBoom();
}

void BossCaveController::EnableDamageBoom() {
  if (GameObject* area = damageBoom.get()) area->SetActive(true);
}

void BossCaveController::DisableDamageBoom() {
  if (GameObject* area = damageBoom.get()) area->SetActive(false);
}

void BossCaveController::StopDie() { SetBool(kDie, false); }

// The end of the explosion: the boss is beaten only if the player lived.
void BossCaveController::EndBoom() {
  const float health = PlayerHealth();
  gameObject()->SetActive(false);
  if (health > 0) ABBoss::ActiveAnimationBossDeath();
}

float BossCaveController::PlayerHealth() const {
  const auto* hero = player ? player->GetComponent<PlayerController>() : nullptr;
  const PlayerInfor* infor = hero ? hero->playerInfor.get() : nullptr;
  return infor ? infor->Health() : 0;
}

void BossCaveController::SetBool(const char* name, bool value) {
  if (Animator* a = animator.get()) a->SetBool(name, value);
}

}  // namespace game
