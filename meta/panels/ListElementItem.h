#pragma once
// One tab of a tabbed panel: its content area, its button picture, its
// category, its table, its cell template and the cells built from them.
#include <vector>

#include "core/foundation/TypeResourcesUIItem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "meta/panels/IUIItem.h"
#include "meta/panels/SOShopManager.h"

namespace game {
using namespace engine;

struct ListElementItem {
  Ref<GameObject> gameObjectContent;
  Ref<UiImage> image;
  TypeResourcesUIItem typeResourcesUIItem = TypeResourcesUIItem::No_UI;
  std::vector<Ref<IUIItem>> iUIItems;  // built at the panel's creation
  Ref<SOShopManager> sOShopManager;
  Ref<GameObject> gameObjectItemDefault;  // the cell template

  void Fields(FieldSet& f);
};

}  // namespace game
