/*
 * Turns a message kind into toasts on screen. SpawnDescription walks the asset's list and hands
 * each matching entry to Spawn, which copies the template, centres the copy, gives it the entry's
 * text and shows it.
 */
#include "core/services/DescriptionManager.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DescriptionManager::Fields(FieldSet& f) {
  f("sODescriptionManager", sODescriptionManager);
  f("text", text);
}

void DescriptionManager::Methods(MethodSet& m) { m("SpawnDescription", &DescriptionManager::SpawnDescription); }

void DescriptionManager::OnLoaded(LoadContext& ctx) {
  if (!sODescriptionManager) ctx.Error("sODescriptionManager", "names no toast asset, so no toast ever shows");
  if (!text) ctx.Error("text", "names no toast template, so no toast ever shows");
}

void DescriptionManager::SpawnDescription(TypeResourcesDescription typeResourcesDescription) {
  if (!sODescriptionManager || !text) return;  // reported when the scene was loaded
  for (const SODescriptionInfor& entry : sODescriptionManager->sODescriptionInfors)
    if (entry.typeResourcesDescription == typeResourcesDescription) Spawn(entry);
}

void DescriptionManager::Spawn(const SODescriptionInfor& entry) {
  // The copy is made of the label's whole object, so every component the toast needs must sit on
  // that object or below it.
  GameObject* toast = Instantiate(text->gameObject(), transform());
  if (!toast) return;
  if (auto* rect = toast->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
  if (auto* label = toast->GetComponent<LocalizeStringEvent>()) {
    label->SetStringReference(entry.localizedString);
    label->RefreshString();
  }
  // Activation comes last, so a copy of an inactive template already has its place and text when
  // it appears.
  toast->SetActive(true);
}

}  // namespace game
