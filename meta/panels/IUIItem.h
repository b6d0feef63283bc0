#pragma once
// A cell of a tabbed panel: filled from its table entry, then attached to
// its panel and tab. Each cell template carries exactly one.
#include <string>

#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"

namespace engine {
class Sprite;
}

namespace game {

class ABUIItemManager;

class IUIItem {
 public:
  virtual ~IUIItem() = default;
  virtual void SetUIItemManager(ABUIItemManager* iUIItemManager, TypeResourcesUIItem typeResources) = 0;
  // The entry's item, picture scale, picture, price and note text.
  virtual void InstanceData(TypeResourcesItemData typeResources, float s, engine::Sprite* sprite, int go,
                            const std::string& t) = 0;
};

}  // namespace game
