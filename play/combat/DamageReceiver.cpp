/*
 * Destroys the object on a hit of whatever size, even zero.
 */
#include "play/combat/DamageReceiver.h"

#include "engine/scene/GameObject.h"

namespace game {

void DamageReceiver::GetDamage(float, bool, engine::Vector3) { engine::Destroy(gameObject()); }

}  // namespace game
