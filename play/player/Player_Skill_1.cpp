/*
 * Charges for a cast when its object is enabled and plays the closing effects when it is disabled,
 * so activation alone drives the whole life of a pooled copy. PlayerSkill reads the cost from the
 * template through ISubMana before spawning; the hero is looked up again at each firing.
 */
#include "play/player/Player_Skill_1.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "core/services/GameManager.h"
#include "core/services/ResourcesUIManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Log.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerInfor.h"

namespace game {

namespace {
// A service that still runs: while the scene unloads, skill objects go out
// after services that are still registered but already inactive.
template <typename T>
T* Running() {
  T* service = T::Instance();
  return service && service->isActiveAndEnabled() ? service : nullptr;
}
}  // namespace

void Player_Skill_1::Fields(FieldSet& f) {
  f("disable", disable);
  f("lossMana", lossMana);
  f("typeResourcesAudioStart", typeResourcesAudioStart);
  f("typeResourcesAudioEnd", typeResourcesAudioEnd);
  f("tyResourcesEffect", tyResourcesEffect);
  f("strength", strength);
}

void Player_Skill_1::Methods(MethodSet& m) {
  m("SpawnAudioStart", &Player_Skill_1::SpawnAudioStart);
  m("SpawnAudioEnd", &Player_Skill_1::SpawnAudioEnd);
}

void Player_Skill_1::OnLoaded(LoadContext& ctx) {
  // A negative cost would also pass the mana check in PlayerSkill::Skill_1 with an empty bar.
  if (lossMana < 0) ctx.Error("lossMana", "must not be negative; a cast never gives mana");
}

PlayerController* Player_Skill_1::Hub(const char* step) {
  GameManager* flow = flow_.Get(*this, step);
  GameObject* player = flow ? flow->player.get() : nullptr;
  return player ? player->GetComponent<PlayerController>() : nullptr;
}

void Player_Skill_1::GetAttack() {
  // Without a hub nothing is paid and no start sound plays, though the object stays active.
  PlayerController* hub = Hub("paying the cast");
  if (!hub) return;
  hub->playerAnimation->SetSkillDefault(true);
  PlayerInfor& infor = *hub->playerInfor;
  // Charged without another test, since Skill_1 compared mana and cost before the spawn. Paying
  // comes before the save and the bar update so both see the reduced amount; 50 left of 100 fills
  // the bar to 0.5.
  infor.SubMana(lossMana);
  hub->SaveDataInfor();
  if (ResourcesUIManager* counters = ResourcesUIManager::Instance())
    counters->UpDateResourcesItem(TypeResourcesItem::Mana, 0, infor.mana / infor.manaMax);
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(typeResourcesAudioStart);
}

void Player_Skill_1::EndSkill() {
  // Also runs while the scene unloads, when any of the services may have stopped already.
  if (AudioManager* sound = Running<AudioManager>()) sound->SpawnAudio(typeResourcesAudioEnd);
  const Transform& t = *transform();
  // The scale's size counts as well as its sign: -1 puts the effect 0.1 to the left, 2 puts it 0.2
  // to the right.
  const float facing = t.localScale().x;
  if (EffectManager* effects = Running<EffectManager>())
    effects->SpawnParticle(tyResourcesEffect, t.localPosition() + Vector3{kEffectAhead * facing, 0, 0}, facing);
  if (CameraFollowPlayer* camera = Running<CameraFollowPlayer>()) camera->strengthShakeCameraCurrent = strength;
}

void Player_Skill_1::OnTriggerEnter2D(Collider2D& other) {
  if (disable || !other.gameObject()->CompareTag(ToString(TypeResourcesTag::Untagged))) return;
  // Deactivating runs OnDisable and so EndSkill; calling EndSkill here too would double the sound,
  // effect and shake.
  gameObject()->SetActive(false);
}

// The clip events use fixed sounds, independent of the two audio fields that firing and going out
// play.
void Player_Skill_1::SpawnAudioStart() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(TypeResourcesAudio::Skill);
}

void Player_Skill_1::SpawnAudioEnd() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudio(TypeResourcesAudio::ImpactHit);
  if (CameraFollowPlayer* camera = CameraFollowPlayer::Instance()) camera->strengthShakeCameraCurrent = kImpactShake;
}

}  // namespace game
