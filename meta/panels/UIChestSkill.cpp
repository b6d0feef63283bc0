/*
 * Draws a skill cell's button from the saved skill and carries out its press. Use hands the skill
 * to the combat and audio managers first, then saves it and notifies the store's chest listeners.
 */
#include "meta/panels/UIChestSkill.h"

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "meta/panels/UIChest.h"
#include "play/combat/SkillManager.h"

namespace game {

void UIChestSkill::UpdateUse() {
  DataManager* store = DataManager::Instance();
  const bool chosen = store && store->uIResourcesData.typeResourcesItemData == typeResourcesItemData;
  if (chosen)
    SetButton(false, kUsedTint, "Used");
  else
    SetButton(true, kUseTint, "Use");
}

void UIChestSkill::Use() {
  if (!use) return;
  if (UIChest* panel = uIChest.get()) panel->PlayClick();
  if (SkillManager* skills = SkillManager::Instance()) skills->SetSkill(typeResourcesItemData);
  if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioSkill(typeResourcesItemData);
  DataManager* store = DataManager::Instance();
  // Without a store the skill and its sound are still set, but nothing is saved or announced.
  if (!store) return;
  store->UpDateUIResources(typeResourcesItemData);
  store->InvokeActionChest(typeResourcesUIItem);
}

}  // namespace game
