/*
 * Draws a pet cell's button from the saved pet and carries out its press. UpdateUse compares the
 * store's pet with this cell's item; Use passes the new choice to the pet manager, saves it, and
 * then notifies the store's chest listeners.
 */
#include "meta/panels/UIChestPet.h"

#include "core/save/DataManager.h"
#include "engine/runtime/Log.h"
#include "meta/panels/UIChest.h"
#include "play/pets/PetManager.h"

namespace game {

void UIChestPet::UpdateUse() {
  DataManager* store = DataManager::Instance();
  const bool equipped = store && store->uIResourcesData.typeResourcesItemDataPet == typeResourcesItemData;
  if (equipped)
    SetButton(false, kRemoveTint, "Remove");
  else
    SetButton(true, kEquipTint, "Equip");
}

void UIChestPet::Use() {
  DataManager* store = DataManager::Instance();
  if (!store) return;
  // Removing is handled as choosing No_Item, so both directions share the steps below.
  const TypeResourcesItemData pet = use ? typeResourcesItemData : TypeResourcesItemData::No_Item;
  if (PetManager* pets = PetManager::Instance())
    pets->UpdatePet(pet);
  else
    Log::Error("UIChestPet on '{}': no pet manager in this scene; the pet is saved but not shown", gameObject()->name);
  store->UpDateUIResourcesPet(pet);
  if (UIChest* panel = uIChest.get()) panel->PlayClick();
  store->InvokeActionChest(typeResourcesUIItem);
}

}  // namespace game
