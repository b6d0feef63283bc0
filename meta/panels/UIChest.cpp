/*
 * Shows the inventory beside the player's figures and carries out the use of an item. Start
 * subscribes to the store's chest event, and UpdateItem passes each notice on to the cells of the
 * tab concerned. Check tells whether a use must be refused; ExecuteItem saves the change,
 * refreshes the figures and runs the item's effects. Opening the bag stops the game clock and
 * closing it sets the clock to 1.
 */
#include "meta/panels/UIChest.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/save/DataManager.h"
#include "core/services/DescriptionManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "meta/panels/IItemFunctionExecute.h"
#include "meta/panels/IUIExecuteUse.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerInfor.h"

namespace game {

// From ten million on the format turns to an exponent: 12345678 reads 1.234568e+07.
std::string UIChest::Number(float value) { return fmt::format("{:.7g}", value); }

void UIChest::Fields(FieldSet& f) {
  ABUIItemManager::Fields(f);
  f("textHP", textHP);
  f("textMana", textMana);
  f("textDamage", textDamage);
}

void UIChest::Methods(MethodSet& m) {
  ABUIItemManager::Methods(m);
  m("ActiveGameObjectChest", &UIChest::ActiveGameObjectChest);
  m("AutoActivePanelSetting", &UIChest::AutoActivePanelSetting);
  m("OffPanel", &UIChest::OffPanel);
}

void UIChest::Start() {
  DataManager* store = DataManager::Instance();
  if (!store) {
    Log::Error("UIChest on '{}': no save store; the bag does not follow the inventory", gameObject()->name);
    return;
  }
  chestToken_ = store->actionChest.Subscribe(this, [this](TypeResourcesUIItem tab) { UpdateItem(tab); });
  // The token belongs to this store, so OnDestroy must hand it back here and not to whatever
  // Instance() returns by then.
  subscribed_ = store;
}

void UIChest::OnDestroy() {
  if (DataManager* store = subscribed_.get()) store->actionChest.Unsubscribe(chestToken_);
}

void UIChest::UpdateItem(TypeResourcesUIItem typeResourcesUIItem) {
  for (ListElementItem& tab : listElementItems) {
    if (tab.typeResourcesUIItem != typeResourcesUIItem) continue;
    // A cell that does not implement IUIExecuteUse, or an empty reference, gives null from the
    // cast and is skipped.
    for (const Ref<IUIItem>& cell : tab.iUIItems)
      if (auto* use = dynamic_cast<IUIExecuteUse*>(cell.get())) use->ActiveItem();
  }
}

void UIChest::ExecuteItem(TypeResourcesUIItem typeResources, TypeResourcesItemData typeResourcesItemData, int,
                          int count) {
  PlayClickBuy();
  if (DataManager* store = DataManager::Instance())
    store->SaveDataUIItem(typeResources, typeResourcesItemData, count, false);
  // Refreshed here for the saved change, and again in RunEffects after each effect, since an
  // effect may alter health or mana.
  LoadPlayerInfor(Player());
  RunEffects(typeResources, typeResourcesItemData);
}

void UIChest::RunEffects(TypeResourcesUIItem tab, TypeResourcesItemData item) {
  for (ListElementItem& t : listElementItems) {
    SOShopManager* table = t.sOShopManager.get();
    // The category compared is the table's own, not the tab's. The first table that lists the item
    // ends the search, so an item listed in two tables runs the effects of one.
    SOShopItem* entry = table && table->typeResourcesUIItem == tab ? table->EntryOf(item) : nullptr;
    if (!entry) continue;
    for (const Ref<GameObject>& effect : entry->skill) {
      // The effect runs on a fresh copy, so the template stays unchanged for the next use.
      GameObject* made = effect ? Instantiate(effect.get()) : nullptr;
      if (auto* execute = made ? made->GetComponent<IItemFunctionExecute>() : nullptr) {
        execute->Execute();
        LoadPlayerInfor(Player());
      }
    }
    return;
  }
}

bool UIChest::Check(float) { throw std::logic_error("UIChest::Check(float): the bag sells nothing"); }

// True means refused: the player is already full and the toast has been requested. An item with
// both an HP and a Mana rule is refused as soon as one of the two is full, even if the other is
// not. Without a player no rule applies and the answer is false.
bool UIChest::Check(TypeResourcesItemData typeResourcesItemData) {
  PlayerController* player = Player();
  DescriptionManager* toasts = DescriptionManager::Instance();
  for (ListElementItem& tab : listElementItems) {
    if (!tab.sOShopManager) continue;
    for (const TypeItemMiss& rule : tab.sOShopManager->typeItemMissAll) {
      if (rule.typeResourcesItemData != typeResourcesItemData || !player) continue;
      TypeResourcesDescription refusal = TypeResourcesDescription::NoDescription;
      if (player->CheckFullHP() && rule.typeResourcesItem == TypeResourcesItem::HP)
        refusal = TypeResourcesDescription::FullHP;
      else if (player->CheckFullMana() && rule.typeResourcesItem == TypeResourcesItem::Mana)
        refusal = TypeResourcesDescription::FullMana;
      if (refusal == TypeResourcesDescription::NoDescription) continue;
      if (toasts) toasts->SpawnDescription(refusal);
      return true;
    }
  }
  return false;
}

void UIChest::ActiveGameObjectChest(bool active) {
  PlayerController* player = Player();
  // Only opening needs an enabled player. Closing must work without one, or the clock would stay
  // at 0.
  if (active && (!player || !player->enabled())) return;
  DisableNode();
  if (!active || m_Index < 0) PlayClick();
  gameObject()->SetActive(active);
  LoadPlayerInfor(player);
  Time::timeScale = active ? 0.0f : 1.0f;
}

void UIChest::AutoActivePanelSetting() { ActiveGameObjectChest(!Shown()); }

void UIChest::OffPanel() {
  // Closing sets the time scale to 1, so a call on a hidden bag must not get through: it would
  // restart a clock that an open shop has stopped.
  if (Shown()) ActiveGameObjectChest(false);
}

void UIChest::LoadPlayerInfor(PlayerController* playerController) {
  PlayerInfor* infor = playerController ? playerController->playerInfor.get() : nullptr;
  if (!infor) return;
  if (Text* t = textHP.get()) t->text = Number(infor->health) + "/" + Number(infor->healthMax);
  if (Text* t = textMana.get()) t->text = Number(infor->mana) + "/" + Number(infor->manaMax);
  // The multiplier is a factor, so 1.2 is shown as 120%.
  if (Text* t = textDamage.get()) t->text = Number(infor->damageMulti * 100.0f) + "%";
}

// Looked up afresh on each call, so a replaced player is picked up. A missing hub, player or
// controller gives null, which the callers have to expect.
PlayerController* UIChest::Player() const {
  GameManager* hub = GameManager::Instance();
  GameObject* player = hub ? hub->player.get() : nullptr;
  return player ? player->GetComponent<PlayerController>() : nullptr;
}

}  // namespace game
