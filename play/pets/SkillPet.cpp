/*
 * Makes one projectile per clip event, at the muzzle's position and turned by the angle the pet
 * component holds. The load checks report an unset muzzle or template, and SpawnSkill does nothing
 * without them.
 */
#include "play/pets/SkillPet.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "play/combat/SkillManager.h"
#include "play/pets/Pet_6.h"

namespace game {

void SkillPet::Fields(FieldSet& f) {
  f("pet_6", pet_6);
  f("positionAttack", positionAttack);
  f("skill", skill);
}

void SkillPet::Methods(MethodSet& m) { m("SpawnSkill", &SkillPet::SpawnSkill); }

void SkillPet::OnLoaded(LoadContext& ctx) {
  if (!positionAttack) ctx.Error("positionAttack", "names no muzzle point");
  if (!skill) ctx.Error("skill", "names no projectile template");
}

void SkillPet::Start() {
  if (!pet_6) pet_6 = GetComponent<Pet_6>();
}

void SkillPet::SpawnSkill() {
  // The clip may raise its event before Start has run, so the pet is looked up here too.
  if (!pet_6) pet_6 = GetComponent<Pet_6>();
  const GameObject* muzzle = positionAttack.get();
  if (!muzzle || !skill || !pet_6) return;
  SkillManager* pool = SkillManager::Instance();
  if (!pool) Log::Error("SkillPet on '{}': no skill pool in the scene; the shot is made at the scene's root", name());
  const Quaternion aim = Quaternion::Euler(0, 0, pet_6->rotationSkill);
  GameObject* shot = Instantiate(skill.get(), muzzle->transform()->position(), aim, pool ? pool->transform() : nullptr);
  // Switched on explicitly, so a template kept inactive still gives a live shot.
  if (shot) shot->SetActive(true);
}

}  // namespace game
