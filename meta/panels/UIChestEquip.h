#pragma once
// What the bag's pet and skill cells share: shown while the slot holds the
// item, with a button whose picture and localised label say what a press
// does (`use` true: equip or choose it).
#include <string>

#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Text.h"
#include "meta/panels/UIChestCell.h"

namespace game {
using namespace engine;

class UIChestEquip : public UIChestCell {
 public:
  static constexpr const char* kTable = "Table";

  bool use = true;
  Ref<UiImage> imageButton;
  Ref<Text> textCount;  // the button's label

  void Fields(FieldSet& f) override;
  void SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) override;
  void ActiveItem() override;
  virtual void UpdateUse() = 0;
  void UpdateText(const std::string& n);

 protected:
  // The button's look: tint and the label's entry of "Table".
  void SetButton(bool press, Color tint, const char* entry);

 private:
  Ref<LocalizeStringEvent> label_;
};

}  // namespace game
