#pragma once
// The gameplay scene's pet service: at creation it makes one hidden
// instance of every pet of its table, as its own children; equipping shows
// one of them and starts its power, unequipping undoes it. It also passes
// on the enemy the player last hit to whichever pet listens.
#include <functional>
#include <vector>

#include "core/foundation/Singleton.h"
#include "engine/runtime/Event.h"
#include "play/pets/SOPetManager.h"
#include "play/pets/TypePet.h"

namespace game {
using namespace engine;

class PetManager : public Singleton<PetManager> {
 public:
  Ref<game::SOPetManager> SOPetManager;  // the pet table
  std::vector<TypePet> petTypes;         // one row per table entry, holding the instance made at creation
  Ref<GameObject> petCurrent;            // the equipped pet, or none
  Event<GameObject*> action;             // the target broadcast: the object the player last hit

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;

  // Equips the first pet of that item: its power starts before the old
  // pet's is undone. An item without a pet (No_Item too) unequips.
  void UpdatePet(TypeResourcesItemData typeResourcesItemData);
  // Tells the listeners, if any, of an object that lives and is itself
  // active (its parents are not consulted).
  void SetTarget(GameObject* gameObj);
  // A listener runs while `owner` lives; the token is what RemoveAction takes.
  EventToken GetAction(const Object* owner, std::function<void(GameObject*)> newAction);
  void RemoveAction(EventToken oldAction);
  // Snaps the equipped pet, if any, beside the player.
  void ResetPosition();

 private:
  void CheckRow(LoadContext& ctx, size_t row, const SOPet& entry) const;
  void UnequipCurrent();
};

}  // namespace game
