/*
 * Throws drops into the scene and credits them once collected. InitPool fills parallel lists in
 * Awake; SpawnItem turns a kind into an index in them and takes the drop from the base pool.
 * GetItem pays out gold, health, mana and light directly, while GetItemDuty asks the missions
 * first and writes the result to the inventory, from which FinishDuty takes it out again. Services
 * are looked up at the moment of use, and a missing one skips only the work that depends on it.
 */
#include "play/items/ItemManager.h"

#include <algorithm>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Random.h"
#include "play/items/IDutyService.h"
#include "play/player/PlayerController.h"
#include "play/world/Lighting.h"

namespace game {

namespace {

// "'A', 'B'" for the error lines; an empty slot reads as none.
std::string NamesOf(const std::vector<Ref<GameObject>>& objects) {
  std::string out;
  for (const Ref<GameObject>& o : objects) {
    if (!out.empty()) out += ", ";
    out += o ? "'" + o->name + "'" : std::string("none");
  }
  return out;
}

}  // namespace

void ItemManager::Fields(FieldSet& f) {
  ObjectManager<ItemManager>::Fields(f);
  f("sOItemManager", sOItemManager);
  f("typeResourcesItems", typeResourcesItems);
  f("force", force);
}

void ItemManager::OnLoaded(LoadContext& ctx) {
  // The table is the one place the drops are named; authored pools would shift every index.
  if (!objects.empty())
    ctx.Error("objects", "holds authored templates (" + NamesOf(objects) +
                             "); the pool takes its templates from sOItemManager at scene start");
  if (!objectsOld.empty())
    ctx.Error("objectsOld", "holds " + std::to_string(objectsOld.size()) +
                                " authored pool records; the pool adds one per item asset at scene start");
  if (!sOItemManager) {
    ctx.Error("sOItemManager", "names no SOItemManager, so nothing can be thrown or picked up");
    // The check below reads through the table, so a missing one has to end here.
    return;
  }
  // Empty entries are no error, as InitPool passes over them.
  for (const Ref<SOItem>& item : sOItemManager->sODuties)
    if (item && !item->itemTemplate)
      ctx.Error("sOItemManager", "'" + sOItemManager->assetName + "' lists '" + item->assetName +
                                     "', which names no itemTemplate");
}

void ItemManager::Awake() {
  ObjectManager<ItemManager>::Awake();
  InitPool();
}

void ItemManager::InitPool() {
  if (!sOItemManager) return;
  for (const Ref<SOItem>& item : sOItemManager->sODuties) {
    // An empty entry takes no index, so the three lists stay in step: a table of gold, empty,
    // health gives gold index 0 and health index 1.
    if (!item) continue;
    objects.push_back(item->itemTemplate);
    typeResourcesItems.push_back(item->typeResourcesItem);
    objectsOld.emplace_back();
  }
}

int ItemManager::IndexOf(TypeResourcesItem type) const {
  // When two assets share a kind, the first one is thrown and the second is never chosen.
  auto it = std::find(typeResourcesItems.begin(), typeResourcesItems.end(), type);
  return it == typeResourcesItems.end() ? -1 : static_cast<int>(it - typeResourcesItems.begin());
}

void ItemManager::SpawnItem(TypeResourcesItem type, Vector3 position, int count) {
  const int index = IndexOf(type);
  if (index < 0) return;
  const int drops = std::max(count, 1);
  // With the default force of (0, 150), x is drawn between -75 and 75 on each pass. The range
  // follows force.y, so a stronger throw also spreads wider.
  for (int k = 0; k < drops; ++k) {
    // Every drop leaves at its own sideways slant.
    force.x = Random::Range(-0.5f * force.y, 0.5f * force.y);
    GameObject* drop = SpawnGameObject(index, position, Quaternion::identity(), Vector3::one());
    // A spawn that yields nothing costs only that one drop; the rest are still thrown.
    if (!drop) continue;
    if (auto* body = drop->GetComponent<Rigidbody2D>()) body->AddForce(force, ForceMode2D::Force);
  }
}

void ItemManager::GetItem(TypeResourcesItem type, TyResourcesEffect effect, int count, Vector3 position) {
  // Sound and effect come before the credit and don't depend on it, so they play even for a kind
  // that the switch credits with nothing.
  if (AudioManager* audio = audio_.Get(*this, "item sound")) audio->SpawnAudio(TypeResourcesAudio::Item);
  if (EffectManager* fx = effects_.Get(*this, "item effect")) fx->SpawnParticle(effect, position, 1);
  switch (type) {
    case TypeResourcesItem::Gold:
      // One coin per drop; the counter saves the new total.
      if (ResourcesUIManager* counters = counters_.Get(*this, "gold credit"))
        counters->UpDateResourcesItem(TypeResourcesItem::Gold, 1, 0);
      break;
    case TypeResourcesItem::HP:
    case TypeResourcesItem::Mana:
      CreditPlayer(type, count);
      break;
    case TypeResourcesItem::Light:
      // A scene without a light meter takes the light as nothing more than its sound and effect.
      if (Lighting* meter = Lighting::Instance()) meter->AddLightCurrent(static_cast<float>(count));
      break;
    default:
      // The materials reach the inventory through the drop's mission hook.
      break;
  }
}

void ItemManager::CreditPlayer(TypeResourcesItem type, int count) {
  GameManager* hub = hub_.Get(*this, "health or mana credit");
  // The player is read from the hub at each credit and not kept, so a replaced player object is
  // picked up by the next call.
  GameObject* player = hub ? hub->player.get() : nullptr;
  PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!controller) {
    Log::Error("ItemManager on '{}': no player to credit {} of item {}", gameObject()->name, count,
               static_cast<int>(type));
    return;
  }
  controller->GetItem(type, count, 0);
}

int ItemManager::AskDuty(TypeResourcesDuty duty, int count) const {
  // A mission service switched off takes no reports.
  for (IDutyService* missions : FindObjectsOfType<IDutyService>()) {
    const auto* switchable = dynamic_cast<const Behaviour*>(missions);
    // The first service that is switched on gives the answer and later ones are not asked. One
    // that is no Behaviour has no switch and counts as on.
    if (!switchable || switchable->enabled()) return missions->ProcessDuty(duty, count);
  }
  Log::Info("No mission service in this scene: duty {} is taken by no mission", static_cast<int>(duty));
  return IDutyService::kNotTaken;
}

void ItemManager::GetItemDuty(TypeResourcesUIItem tab, TypeResourcesDuty duty, int count,
                              TypeResourcesItemData item) {
  // Asked before the item is looked at, so a report with No_Item still advances its mission. For
  // count 3, a mission that takes it gives n = 3, and none gives -2. No_Duty gives -1, which keeps
  // everything but a stone out of the inventory.
  int n = duty != TypeResourcesDuty::No_Duty ? AskDuty(duty, count) : -1;
  if (item == TypeResourcesItemData::No_Item) return;
  if (item == TypeResourcesItemData::ItemStone)
    n = 1;  // one stone per report, with or without a mission
  else if (n < 0)
    return;
  DataManager* store = store_.Get(*this, "inventory entry");
  if (!store) return;
  store->SaveDataUIItem(tab, item, n, true);
  // Follows the save, so whatever it triggers finds the new entry already in the store.
  store->InvokeActionChest(tab);
}

void ItemManager::FinishDuty(TypeResourcesUIItem tab, int count, TypeResourcesItemData item) {
  if (item == TypeResourcesItemData::ItemStone) return;  // the gates spend stones, never the missions
  DataManager* store = store_.Get(*this, "mission close");
  if (!store) return;
  // The final false is what sets this apart from the call in GetItemDuty: true there puts items
  // in, false here takes them out.
  store->SaveDataUIItem(tab, item, count, false);
  store->InvokeActionChest(tab);
}

}  // namespace game
