#pragma once
// The New-Year gift: a button and a panel on the interface canvas that give
// 25 gold once per slot. It runs through January 2025 by the UTC clock.
#include <vector>

#include "core/foundation/TypeResourcesGift.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "meta/missions/SeasonalEvent.h"

namespace game {
using namespace engine;

class NewYearGift : public Behaviour {
 public:
  static constexpr UtcMonth kLastMonth{2025, 1};
  static constexpr int kGiftGold = 25;

  Ref<GameObject> panel;
  std::vector<Ref<GameObject>> uiGift;  // the gift's objects: its button and its panel
  std::vector<Ref<Button>> onPanel;
  std::vector<Ref<Button>> offPanel;
  Ref<Button> getGift;  // take the gift
  TypeResourcesGift typeResourcesGift = TypeResourcesGift::No_Gift;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  // Pays only while the slot holds no finished gift of this kind.
  void GetGift();
  // The panel shown (time scale 0) or hidden (1).
  void ActivePanel(bool active);
  void ActiveUI(bool active);
  bool Taken() const;
};

}  // namespace game
