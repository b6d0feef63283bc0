#pragma once
// One item kind the drop pool can throw: the kind and its drop's template.
#include "core/foundation/TypeResourcesItem.h"
#include "engine/data/Assets.h"

namespace game {
using namespace engine;

class SOItem : public ScriptableObject {
 public:
  TypeResourcesItem typeResourcesItem = TypeResourcesItem::No_Item;
  Ref<GameObject> itemTemplate;

  void Fields(FieldSet& f) override;
};

}  // namespace game
