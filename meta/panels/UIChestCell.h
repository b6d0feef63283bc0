#pragma once
// What the bag's three kinds of cell share: the panel and tab they belong
// to, their item, picture and note text, filling from the table entry, the
// inventory look-up and the note button.
#include <cstdint>
#include <string>

#include "core/save/UIItemData.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiImage.h"
#include "meta/panels/IUIExecuteUse.h"
#include "meta/panels/IUIItem.h"

namespace game {
using namespace engine;

class UIChest;

class UIChestCell : public Behaviour, public IUIItem, public IUIExecuteUse {
 public:
  Ref<UIChest> uIChest;
  TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::No_UI;
  TypeResourcesItemData typeResourcesItemData = TypeResourcesItemData::No_Item;
  Ref<UiImage> image;
  std::string text;

  // The first element of `item` in the first group of `tab`, or none.
  static const UIItemData::ElementTypeResourcesItemData* Held(const UIItemData& data, TypeResourcesUIItem tab,
                                                               TypeResourcesItemData item);

  void Methods(MethodSet& m) override;
  void InstanceData(TypeResourcesItemData typeResources, float s, Sprite* sprite, int go,
                    const std::string& t) override;
  virtual void Use() = 0;
  void Note();

 protected:
  void Attach(ABUIItemManager* panel, TypeResourcesUIItem tab);
  // This cell's entry in the slot's inventory, or none.
  const UIItemData::ElementTypeResourcesItemData* HeldHere() const;
};

}  // namespace game
