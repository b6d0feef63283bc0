/*
 * Keeps the missions: opens them in the save store, counts progress, pays rewards and shows them
 * in a panel grouped by scene. A mission is identified by its kind together with its target, as
 * one kind can have several targets. The store decides which missions are open, the shared
 * definitions in the mission table carry the running progress, and dutyInfors mirrors both as
 * headers and rows. Progress reports go through ProcessDuty into the definition, the store and the
 * row; a claim goes through FinishDuty, which removes the mission from the store and the panel.
 */
#include "meta/missions/DutyManager.h"

#include <algorithm>

#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "core/services/ResourcesUIManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "play/items/ItemManager.h"

namespace game {
namespace {

bool Holds(const std::vector<TypeResourcesScenes>& set, TypeResourcesScenes scene) {
  return std::find(set.begin(), set.end(), scene) != set.end();
}

}  // namespace

void DutyManager::DutyInfor::Fields(FieldSet& f) {
  f("uIDutyScene", uIDutyScene);
  f("_items", _items);
}

void DutyManager::ImageDuty::Fields(FieldSet& f) {
  f("image", image);
  f("spriteDefault", spriteDefault);
  f("spriteFinish", spriteFinish);
}

void DutyManager::NodeDuty::Fields(FieldSet& f) {
  f("image", image);
  f("textLabel", textLabel);
}

void DutyManager::Fields(FieldSet& f) {
  f("dutyInfors", dutyInfors);
  f("uIDutyRewards", uIDutyRewards);
  f("panel", panel);
  f("sODutyManager", sODutyManager);
  f("content", content);
  f("gameObjectMapDefault", gameObjectMapDefault);
  f("gameObjectDefault", gameObjectDefault);
  f("uIDutyReward", uIDutyReward);
  f("parentUIDutyReward", parentUIDutyReward);
  f("imageDuty", imageDuty);
  f("nodeDuty", nodeDuty);
}

void DutyManager::Methods(MethodSet& m) {
  m("ActivePanel", &DutyManager::ActivePanel);
  m("OffPanel", &DutyManager::OffPanel);
  m("AutoActivePanelSetting", &DutyManager::AutoActivePanelSetting);
  m("DisableTextReward", &DutyManager::DisableTextReward);
}

void DutyManager::OnLoaded(LoadContext& ctx) {
  if (!sODutyManager) ctx.Error("sODutyManager", "names no mission table");
  if (!panel) ctx.Error("panel", "names no panel to open");
  if (!content) ctx.Error("content", "names no parent for the rows");
  // The templates must carry these components, since NewSODuty and ShowTextReward look them up on
  // each copy and cannot use one without them.
  if (!gameObjectMapDefault || !gameObjectMapDefault->GetComponent<UIDutyScene>())
    ctx.Error("gameObjectMapDefault", "must name a header template with a UIDutyScene");
  if (!gameObjectDefault || !gameObjectDefault->GetComponent<UIDutyItem>())
    ctx.Error("gameObjectDefault", "must name a row template with a UIDutyItem");
  if (!uIDutyReward || !uIDutyReward->GetComponent<UIDutyReward>())
    ctx.Error("uIDutyReward", "must name a reward cell template with a UIDutyReward");
  if (!parentUIDutyReward) ctx.Error("parentUIDutyReward", "names no parent for the reward cells");
  if (!imageDuty.image) ctx.Error("imageDuty.image", "names no mission icon");
}

void DutyManager::Start() {
  // The order matters: both InitDuty and NewDuty add missions to the store, and LoadDuty builds
  // rows from what is there by then. InitDuty goes first because it acts just on an empty list.
  InitDuty();
  NewDuty();
  LoadDuty();
}

// ---- the missions ----

void DutyManager::InitDuty() {
  DataManager* store = store_.Get(*this, "the first missions");
  SODutyManager* table = sODutyManager.get();
  // With missions already open nothing is seeded, so saved progress is not put back to 0.
  if (!store || !table || !store->typeDutyManager.typeResourcesDuties.empty()) return;
  // A definition opens here when its kind is on the table's own list; each starts at 0 of its
  // target.
  const auto& kinds = table->typeResourcesDutys;
  for (const Ref<SODuty>& duty : table->sODutys)
    if (duty && std::find(kinds.begin(), kinds.end(), duty->typeResourcesDuty) != kinds.end())
      store->SaveDuty(duty->typeResourcesDuty, 0, duty->process);
}

void DutyManager::NewDuty() {
  DataManager* store = store_.Get(*this, "the scene's missions");
  GameManager* hub = GameManager::Instance();
  if (store && hub && sODutyManager) {
    const TypeResourcesScenes scene = hub->typeResourcesScenes;
    // Read before SaveDutyScene below: a scene already on the store's list opens nothing again, so
    // missions claimed there stay claimed and progress is kept.
    const bool held = Holds(store->DutyScene(), scene);
    if (scene == TypeResourcesScenes::LastSence || Holds(store->DutyScene(), TypeResourcesScenes::LastSence))
      store->SaveFinishGame();
    if (scene != TypeResourcesScenes::_Sample && !held) {
      for (const NodeScene& node : sODutyManager->nodeScenes) {
        if (node.typeResourcesScenes != scene) continue;
        for (const Ref<SODuty>& duty : node.openTypeResourcesDutys)
          if (duty) store->SaveDuty(duty->typeResourcesDuty, 0, duty->process);
        break;
      }
      store->SaveDutyScene(scene);
    }
  }
  // The click handler belongs on the icon's parent, which holds the button; the icon itself only
  // swaps sprites.
  UiImage* icon = imageDuty.image.get();
  Transform* parent = icon ? icon->transform()->parent() : nullptr;
  if (Button* button = parent ? parent->gameObject()->GetComponent<Button>() : nullptr)
    button->onClick.AddListener(this, [this] { ActivePanel(true); });
  else
    Log::Error("DutyManager on '{}': the mission icon's parent has no button; the panel cannot be opened",
               gameObject()->name);
}

void DutyManager::LoadDuty() {
  DataManager* store = store_.Get(*this, "the mission rows");
  if (!store || !sODutyManager) return;
  bool finished = false;
  const auto entries = store->typeDutyManager.typeResourcesDuties;
  for (const auto& entry : entries)
    for (const Ref<SODuty>& duty : sODutyManager->sODutys) {
      if (!duty || duty->typeResourcesDuty != entry.typeResourcesDuty || duty->process != entry.processMax) continue;
      // The definition is shared table data and may hold other progress, so the saved value
      // overwrites it before the row is made from it.
      duty->processCurrent = entry.process;
      NewSODuty(duty.get());
      if (duty->Finished() && !finished) {
        ImageDutyFinish(true);
        finished = true;
      }
    }
  if (!finished) ImageDutyFinish(false);
}

int DutyManager::ProcessDuty(TypeResourcesDuty typeResourcesDuty, int count) {
  // The answer turns into count only when a row was refreshed; progress is saved whether or not a
  // row shows it. Each open, unfinished mission of the kind gets the full count, so one report can
  // advance several targets.
  int answer = kNotTaken;
  DataManager* store = store_.Get(*this, "a mission report");
  if (!store || !sODutyManager) return answer;
  bool iconShown = false;
  for (const Ref<SODuty>& ref : sODutyManager->sODutys) {
    SODuty* duty = ref.get();
    if (!duty || duty->typeResourcesDuty != typeResourcesDuty) continue;
    if (!store->typeDutyManager.Find(typeResourcesDuty, duty->process) || duty->Finished()) continue;
    duty->processCurrent += count;
    if (duty->Finished()) {
      // Overshoot is cut back: 4 of 5 plus a count of 3 gives 7, which is stored and shown as 5.
      duty->processCurrent = duty->process;
      if (!iconShown) ImageDutyFinish(true);
      iconShown = true;
    }
    store->SaveDuty(typeResourcesDuty, duty->processCurrent, duty->process);
    bool refreshed = false;
    for (DutyInfor& group : dutyInfors)
      for (const Ref<UIDutyItem>& row : group._items)
        if (row && row->Is(typeResourcesDuty, duty->process)) {
          row->Description();
          refreshed = true;
        }
    if (refreshed) answer = count;
  }
  return answer;
}

void DutyManager::FinishDuty(SODuty* sODuty, int proMax) {
  DataManager* store = store_.Get(*this, "a mission claim");
  if (!store || !sODuty) return;
  const TypeResourcesDuty kind = sODuty->typeResourcesDuty;
  // A second press before the row is gone finds the mission claimed already.
  if (!store->typeDutyManager.Find(kind, sODuty->process)) {
    Log::Info("Mission {} with target {} is no longer open; nothing is paid", static_cast<int>(kind),
              sODuty->process);
    return;
  }
  // Must precede AfterClaim, which scans what the store still holds and would otherwise count the
  // claimed mission itself. The check above also relies on the removal coming before the payment.
  store->RemoveDuty(kind, sODuty->process);
  PlayClick();
  PayRewards(*sODuty);
  RemoveDutyMap(kind, proMax);
  // Both must start false, as AfterClaim only ever raises them.
  bool kindLeft = false, finishedLeft = false;
  AfterClaim(kind, kindLeft, finishedLeft);
  if (finishedLeft) ImageDutyFinish(true);
  // The pool is told once no open mission of this kind is left, whatever the target: with targets
  // 5 and 10 open, claiming 5 leaves the items alone and claiming 10 afterwards does not.
  if (!kindLeft) {
    if (ItemManager* pool = ItemManager::Instance())
      pool->FinishDuty(TypeResourcesUIItem::Other, proMax, sODuty->typeResourcesItemData);
    else
      Log::Error("DutyManager on '{}': no item pool; the mission's items stay in the inventory", gameObject()->name);
  }
  if (!finishedLeft) ImageDutyFinish(false);
  ActiveDescription(false);
  DisableTextReward();
}

void DutyManager::PayRewards(const SODuty& duty) {
  DataManager* store = store_.Get(*this, "a mission reward");
  ResourcesUIManager* counters = ResourcesUIManager::Instance();
  for (const DutyItemInfor& reward : duty.dutyItemInfors) {
    // Gold goes to the resource counter rather than the inventory; without a counter it is logged
    // and not paid, while the other rewards go on.
    if (reward.typeResourcesItemData == TypeResourcesItemData::ItemGold) {
      if (counters) counters->UpDateResourcesItem(TypeResourcesItem::Gold, reward.count, 0);
      else Log::Error("DutyManager on '{}': no gold counter; {} gold not paid", gameObject()->name, reward.count);
    } else if (store) {
      store->SaveDataUIItem(reward.typeResourcesUIItem, reward.typeResourcesItemData, reward.count, true);
      // Raised after the save, so whatever reacts to it can already find the reward in the store.
      store->InvokeActionChest(reward.typeResourcesUIItem);
    }
  }
}

void DutyManager::AfterClaim(TypeResourcesDuty kind, bool& kindLeft, bool& finishedLeft) const {
  DataManager* store = DataManager::Instance();
  if (!store) return;
  for (const auto& entry : store->typeDutyManager.typeResourcesDuties) {
    kindLeft = kindLeft || entry.typeResourcesDuty == kind;
    if (finishedLeft) continue;
    const SODuty* duty = Definition(entry.typeResourcesDuty, entry.processMax);
    finishedLeft = duty && duty->Finished();
  }
}

SODuty* DutyManager::Definition(TypeResourcesDuty kind, int target) const {
  if (!sODutyManager) return nullptr;
  for (const Ref<SODuty>& duty : sODutyManager->sODutys)
    if (duty && duty->typeResourcesDuty == kind && duty->process == target) return duty.get();
  return nullptr;
}

void DutyManager::ImageDutyFinish(bool finish) {
  if (UiImage* icon = imageDuty.image.get())
    icon->sprite = finish ? imageDuty.spriteFinish.get() : imageDuty.spriteDefault.get();
}

// ---- the panel ----

void DutyManager::ActivePanel(bool active) {
  if (GameObject* p = panel.get()) p->SetActive(active);
  // Opening the panel halts scaled game time, and closing sets it to 1 whatever it was before.
  Time::timeScale = active ? 0.0f : 1.0f;
  PlayClick();
}

void DutyManager::OffPanel() {
  // The check keeps a hidden panel from playing the click and setting the time scale to 1.
  if (PanelShown()) ActivePanel(false);
}

void DutyManager::AutoActivePanelSetting() { ActivePanel(!PanelShown()); }

DutyManager::DutyInfor* DutyManager::GroupOf(TypeResourcesSceneDuty group) {
  // The pointer goes into the vector, so it is good only until dutyInfors next grows or loses a
  // group.
  for (DutyInfor& g : dutyInfors)
    if (g.uIDutyScene && g.uIDutyScene->typeResourcesSceneDuty == group) return &g;
  return nullptr;
}

void DutyManager::NewSODuty(SODuty* sODuty) {
  if (!sODuty || !content) return;
  const TypeResourcesSceneDuty group = sODuty->typeResourcesSceneDuty;
  // The first mission of a group also makes its header; later ones find the group and add just a
  // row.
  if (!GroupOf(group)) {
    GameObject* header = Instantiate(gameObjectMapDefault.get(), content->transform());
    UIDutyScene* scene = header ? header->GetComponent<UIDutyScene>() : nullptr;
    const NodeScene* node = sODutyManager ? sODutyManager->NodeOf(group) : nullptr;
    if (scene && node) {
      scene->Init(group, node->name);
      dutyInfors.push_back({scene, {}});
    }
    if (header) header->SetActive(true);
  }
  GameObject* rowObject = Instantiate(gameObjectDefault.get(), content->transform());
  UIDutyItem* row = rowObject ? rowObject->GetComponent<UIDutyItem>() : nullptr;
  if (!row) return;
  row->Init(sODuty);
  for (DutyInfor& g : dutyInfors)
    if (g.uIDutyScene && g.uIDutyScene->typeResourcesSceneDuty == group) g._items.push_back(row);
  // Rows start hidden and come up when ClickDuty opens their group.
  rowObject->SetActive(false);
}

void DutyManager::RemoveDutyMap(TypeResourcesDuty typeResourcesDuty, int proMax) {
  for (auto g = dutyInfors.begin(); g != dutyInfors.end(); ++g) {
    auto& rows = g->_items;
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const Ref<UIDutyItem>& r) { return r && r->Is(typeResourcesDuty, proMax); });
    if (row == rows.end()) continue;
    Destroy((*row)->gameObject());
    rows.erase(row);
    // A header goes with its last row, so a later mission of that group would get a new header.
    if (rows.empty()) {
      if (UIDutyScene* header = g->uIDutyScene.get()) Destroy(header->gameObject());
      dutyInfors.erase(g);
    }
    // Erasing invalidates the iterators, so the method must leave here and not go on with the
    // loop; at most one row is removed per call.
    return;
  }
}

void DutyManager::ClickDuty(TypeResourcesSceneDuty typeResourcesSceneDuty, bool active) {
  PlayClick();
  if (DutyInfor* g = GroupOf(typeResourcesSceneDuty))
    for (const Ref<UIDutyItem>& row : g->_items)
      if (row) row->gameObject()->SetActive(active);
}

void DutyManager::ClickDutyItem(TypeResourcesDuty typeResourcesDuty, Sprite* sprite, Vector2 size,
                                const std::string& node, Vector3 position, int proccess) {
  PlayClick();
  // Each row is visited, not just the match, because setting the select state is also what clears
  // the previous choice.
  for (DutyInfor& g : dutyInfors)
    for (const Ref<UIDutyItem>& row : g._items) {
      if (!row) continue;
      const bool chosen = row->Is(typeResourcesDuty, proccess);
      row->SetActiveSelect(chosen);
      if (chosen) SetPositionImageDuty(sprite, size, node, position);
    }
}

void DutyManager::SetPositionImageDuty(Sprite* sprite, Vector2 size, const std::string& node, Vector3 position) {
  if (UiImage* marker = nodeDuty.image.get()) {
    marker->sprite = sprite;
    if (RectTransform* rt = marker->rectTransform()) {
      rt->SetSizeDelta(size);
      rt->SetAnchoredPosition({position.x, position.y});
    }
  }
  if (Text* label = nodeDuty.textLabel.get()) label->text = node;
  // Clears the previous mission's reward cells, so this must run before new ones are shown with
  // ShowTextReward.
  DisableTextReward();
  ActiveDescription(true);
}

void DutyManager::ShowTextReward(Sprite* sprite, Vector2 size, const std::string& text) {
  // Reuses cells: an inactive one is free, and switching it on at the end marks it as taken. After
  // two rewards, a mission with three takes both old cells and creates a third, which is kept for
  // next time.
  UIDutyReward* cell = nullptr;
  for (const Ref<UIDutyReward>& r : uIDutyRewards)
    if (r && !r->gameObject()->activeSelf()) {
      cell = r.get();
      break;
    }
  if (!cell) {
    GameObject* made = Instantiate(uIDutyReward.get(), parentUIDutyReward ? parentUIDutyReward->transform() : nullptr);
    cell = made ? made->GetComponent<UIDutyReward>() : nullptr;
    if (!cell) return;
    uIDutyRewards.push_back(cell);
  }
  cell->SetReward(sprite, size, text);
  cell->gameObject()->SetActive(true);
}

void DutyManager::DisableTextReward() {
  for (const Ref<UIDutyReward>& r : uIDutyRewards)
    if (r) r->gameObject()->SetActive(false);
}

void DutyManager::ActiveDescription(bool active) {
  if (Text* label = nodeDuty.textLabel.get()) label->gameObject()->SetActive(active);
  if (UiImage* marker = nodeDuty.image.get()) marker->gameObject()->SetActive(active);
}

void DutyManager::PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

}  // namespace game
