#pragma once
// The stone counter: how many stones the slot holds against a target
// ("2/3"), kept current by the store's chest notification.
#include <cstdint>

#include "core/foundation/TypeResourcesUIItem.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class DataManager;

class UIStoneMission : public Behaviour {
 public:
  Ref<Text> textLabel;
  std::int32_t n = 3;  // the target after the slash

  void Fields(FieldSet& f) override;
  void Start() override;
  void OnDestroy() override;
  // Every notification refreshes the counter, whatever its tab.
  void SetText(TypeResourcesUIItem typeResourcesUIItem);

 private:
  EventToken chestToken_ = 0;
  Ref<DataManager> subscribed_;
};

}  // namespace game
