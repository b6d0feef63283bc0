/*
 * Checks the pet table at load, builds a hidden instance of each named pet at creation, and then
 * switches between those instances. UpdatePet looks an item up in petTypes and starts that pet's
 * power; UnequipCurrent, which shares petCurrent with it, undoes and hides the previous pet. Awake
 * has to run before the first equip, since it fills petTypes. The target broadcast is separate:
 * listeners subscribe themselves and SetTarget feeds them.
 */
#include "play/pets/PetManager.h"

#include <string>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/pets/IPet.h"
#include "play/pets/ISetPositionPet.h"
#include "play/pets/PetMove.h"

namespace game {

void PetManager::Fields(FieldSet& f) {
  f("SOPetManager", SOPetManager);
  f("petTypes", petTypes);
  f("petCurrent", petCurrent);
}

void PetManager::OnLoaded(LoadContext& ctx) {
  if (!SOPetManager) {
    ctx.Error("SOPetManager", "names no SOPetManager, so no pet can be equipped");
    return;
  }
  const auto& rows = SOPetManager->sOPets;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (const SOPet* entry = rows[k].get()) CheckRow(ctx, k, *entry);
    else ctx.Error("SOPetManager", "'" + SOPetManager->assetName + "' row " + std::to_string(k) + " names no SOPet");
  }
}

// Collects the problems of a row in one load; only a missing template ends the check early, as the
// later tests read it.
void PetManager::CheckRow(LoadContext& ctx, size_t row, const SOPet& entry) const {
  const std::string where = "'" + SOPetManager->assetName + "' row " + std::to_string(row) + " ('" +
                            Assets::ConfigPath(entry.assetName) + "')";
  const TypePet& type = entry.typePet;
  if (!IsPetItem(type.typeResourcesItemData))
    ctx.Error("SOPetManager", where + ": item " + std::to_string(static_cast<int>(type.typeResourcesItemData)) +
                                  " is not a pet (Pet_1 210 to Pet_8 280)");
  const GameObject* pet = type.pet.get();
  if (!pet) {
    ctx.Error("SOPetManager", where + ": names no pet template");
    return;
  }
  const std::string object = "template '" + Assets::TemplatePath(Assets::TemplateNameOf(pet)) + "', object '" +
                             pet->name + "'";
  if (!pet->GetComponent<PetMove>()) ctx.Error("SOPetManager", where + ": " + object + " has no PetMove");
  // UpdatePet and UnequipCurrent each take a single IPet, so a second power on the template would
  // not be started or undone by them.
  const size_t powers = pet->GetComponents<IPet>().size();
  if (powers != 1)
    ctx.Error("SOPetManager", where + ": " + object + " has " + std::to_string(powers) +
                                  " pet powers (IPet components); a pet has exactly one");
}

void PetManager::Awake() {
  Singleton<PetManager>::Awake();
  // Fields also loads petTypes, so rows from the data are dropped before the instances go in.
  petTypes.clear();
  if (!SOPetManager) return;
  for (const Ref<SOPet>& row : SOPetManager->sOPets) {
    const SOPet* entry = row.get();
    if (!entry) continue;
    // Made live at once (its creation and enable steps run now), then hidden.
    GameObject* instance = Instantiate(entry->typePet.pet.get(), transform());
    if (instance) instance->SetActive(false);
    petTypes.push_back({entry->typePet.typeResourcesItemData, instance});
  }
}

void PetManager::UpdatePet(TypeResourcesItemData typeResourcesItemData) {
  GameObject* found = nullptr;
  for (const TypePet& row : petTypes) {
    // The first row of the item decides: even when its instance is null the search stops, and the
    // call unequips.
    if (row.typeResourcesItemData == typeResourcesItemData) {
      found = row.pet.get();
      break;
    }
  }
  if (!found) {
    UnequipCurrent();
    return;
  }
  // The new power starts before the old one is undone.
  if (IPet* power = found->GetComponent<IPet>()) power->Execute();
  UnequipCurrent();
  // Set only now because UnequipCurrent clears petCurrent. A pet that Execute left hidden runs its
  // enable steps, such as the charge of Pet_7, after its power has started.
  petCurrent = found;
  found->SetActive(true);
}

void PetManager::UnequipCurrent() {
  GameObject* old = petCurrent.get();
  // Cleared first, so Remove runs with no pet recorded as equipped.
  petCurrent = nullptr;
  if (!old) return;
  if (IPet* power = old->GetComponent<IPet>()) power->Remove();
  old->SetActive(false);
}

void PetManager::SetTarget(GameObject* gameObj) {
  if (!action.HasSubscribers() || !gameObj || !gameObj->IsAlive() || !gameObj->activeSelf()) return;
  action.Invoke(gameObj);
}

EventToken PetManager::GetAction(const Object* owner, std::function<void(GameObject*)> newAction) {
  return action.Subscribe(owner, std::move(newAction));
}

void PetManager::RemoveAction(EventToken oldAction) { action.Unsubscribe(oldAction); }

void PetManager::ResetPosition() {
  GameObject* pet = petCurrent.get();
  if (!pet) return;
  if (auto* snap = pet->GetComponent<ISetPositionPet>()) snap->ResetPosition();
}

}  // namespace game
