/*
 * Keeps an equip cell in step with the inventory: it shows while its item is held.
 * SetUIItemManager binds the cell and prepares the localised label; SetButton sets pressed state,
 * tint and label entry together, and the resolved string comes back through UpdateText.
 */
#include "meta/panels/UIChestEquip.h"

#include "engine/data/FieldSet.h"
#include "meta/panels/UIChest.h"

namespace game {

void UIChestEquip::Fields(FieldSet& f) {
  f("use", use);
  f("uIChest", uIChest);
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("typeResourcesItemData", typeResourcesItemData);
  f("image", image);
  f("imageButton", imageButton);
  f("textCount", textCount);
  f("text", text);
}

void UIChestEquip::SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) {
  Attach(iUIItemManager, typeResources);
  if (Text* label = textCount.get()) {
    GameObject* go = label->gameObject();
    LocalizeStringEvent* e = go->GetComponent<LocalizeStringEvent>();
    if (!e) e = go->AddComponent<LocalizeStringEvent>();
    e->OnUpdateString.Subscribe(this, [this](const std::string& s) { UpdateText(s); });
    label_ = e;
  }
  // Comes last because it needs the tab stored by Attach, and SetButton leaves the label alone
  // until label_ is set.
  ActiveItem();
}

void UIChestEquip::ActiveItem() {
  const bool held = HeldHere() != nullptr;
  // The cell is hidden, not destroyed, so a later chest notice can show it again.
  gameObject()->SetActive(held);
  if (held) UpdateUse();
}

void UIChestEquip::SetButton(bool press, Color tint, const char* entry) {
  use = press;
  if (UiImage* button = imageButton.get()) button->color = tint;
  if (LocalizeStringEvent* e = label_.get()) {
    e->SetStringReference({kTable, entry});
    e->RefreshString();
  }
}

void UIChestEquip::UpdateText(const std::string& n) {
  if (Text* label = textCount.get()) label->text = n;
}

}  // namespace game
