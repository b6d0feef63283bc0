#pragma once
// The bag: what the slot holds, tab by tab (consumables with their counts,
// pets to equip, skills to choose, materials), with the player's health,
// mana and damage. Using a consumable takes one from the inventory and runs
// its effect templates on the player. The bag follows the store's chest
// notification, which every change of the inventory raises.
#include "core/foundation/Singleton.h"
#include "engine/runtime/Event.h"
#include "engine/ui/Text.h"
#include "meta/panels/ABUIItemManager.h"
#include "play/input/IInGamePanel.h"

namespace game {
using namespace engine;

class DataManager;
class PlayerController;

class UIChest : public ABUIItemManager, public IInGamePanel {
 public:
  Ref<Text> textHP;
  Ref<Text> textMana;
  Ref<Text> textDamage;

  // A float as the statistics show it: at most 7 significant digits, no
  // trailing zeros (100, 12.5, 120).
  static std::string Number(float value);

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  // Follows the chest notification from the bag's first showing on.
  void Start() override;
  void OnDestroy() override;

  void UpdateItem(TypeResourcesUIItem typeResourcesUIItem);
  void ExecuteItem(TypeResourcesUIItem typeResources, TypeResourcesItemData typeResourcesItemData, int gold,
                   int count) override;
  // Not a question the bag answers: throws.
  bool Check(float n) override;
  bool Check(TypeResourcesItemData typeResourcesItemData) override;
  void ActiveGameObjectChest(bool active);
  void AutoActivePanelSetting();
  void OffPanel() override;
  Kind PanelKind() const override { return Kind::Inventory; }
  void LoadPlayerInfor(PlayerController* playerController);

  bool Shown() const { return gameObject()->activeSelf(); }

 private:
  PlayerController* Player() const;
  void RunEffects(TypeResourcesUIItem tab, TypeResourcesItemData item);
  EventToken chestToken_ = 0;
  Ref<DataManager> subscribed_;
};

}  // namespace game
