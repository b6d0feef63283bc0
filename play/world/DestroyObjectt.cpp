/*
 * Registers a single method by name, so that an outside call can destroy the component's whole
 * object.
 */
#include "play/world/DestroyObjectt.h"

#include "engine/data/MethodSet.h"
#include "engine/scene/GameObject.h"

namespace game {

void DestroyObjectt::Methods(engine::MethodSet& m) { m("DestroyOb", &DestroyObjectt::DestroyOb); }

void DestroyObjectt::DestroyOb() { engine::Destroy(gameObject()); }

}  // namespace game
