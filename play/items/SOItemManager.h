#pragma once
// The drop pool's table: one item asset per kind, pool index i being the
// i-th entry. When two entries share a kind the first one is thrown.
#include <vector>

#include "engine/data/Assets.h"
#include "play/items/SOItem.h"

namespace game {
using namespace engine;

class SOItemManager : public ScriptableObject {
 public:
  std::vector<Ref<SOItem>> sODuties;  // the item assets, despite the name

  void Fields(FieldSet& f) override;
};

}  // namespace game
