/*
 * Builds the cells of a tabbed panel, switches between its tabs and shows a note about the pressed
 * cell. Awake fills each tab from its table and then chooses tab 0; later switches also go through
 * ActiveButtonContent, which keeps m_Index, the tab buttons and the scroll area in step. The
 * note's picture is set directly, but its name goes through the string event kept in noteText_,
 * which hands the text to UpdateText.
 */
#include "meta/panels/ABUIItemManager.h"

#include "core/services/AudioManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ListElementItem::Fields(FieldSet& f) {
  f("gameObjectContent", gameObjectContent);
  f("image", image);
  f("typeResourcesUIItem", typeResourcesUIItem);
  f("sOShopManager", sOShopManager);
  f("gameObjectItemDefault", gameObjectItemDefault);
}

void ABUIItemManager::Fields(FieldSet& f) {
  f("m_Index", m_Index);
  f("imageNote", imageNote);
  f("scrollRect", scrollRect);
  f("textNote", textNote);
  f("listElementItems", listElementItems);
}

void ABUIItemManager::Methods(MethodSet& m) {
  m("ActiveButtonContent", &ABUIItemManager::ActiveButtonContent);
  m("SetScale", &ABUIItemManager::SetScale);
  m("ResetScale", &ABUIItemManager::ResetScale);
  m("DisableNode", &ABUIItemManager::DisableNode);
}

void ABUIItemManager::OnLoaded(LoadContext& ctx) {
  // Awake chooses tab 0, which needs at least one entry to exist.
  if (listElementItems.empty()) ctx.Error("listElementItems", "a tabbed panel needs at least one tab");
  for (std::size_t i = 0; i < listElementItems.size(); ++i) {
    const ListElementItem& tab = listElementItems[i];
    const std::string at = "listElementItems[" + std::to_string(i) + "]";
    if (!tab.gameObjectContent) ctx.Error(at + ".gameObjectContent", "the tab has no content area for its cells");
    if (!tab.sOShopManager) ctx.Error(at + ".sOShopManager", "the tab has no table to build its cells from");
    if (!tab.gameObjectItemDefault) {
      ctx.Error(at + ".gameObjectItemDefault", "the tab has no cell template");
    } else if (std::size_t n = tab.gameObjectItemDefault->GetComponents<IUIItem>().size(); n != 1) {
      // BuildCells takes a single IUIItem from each copy, so a template with none would give no
      // cell and a second one would never be filled.
      ctx.Error(at + ".gameObjectItemDefault", "the cell template '" + tab.gameObjectItemDefault->name + "' carries " +
                                                   std::to_string(n) + " cells; it must carry exactly one");
    }
  }
}

void ABUIItemManager::Awake() {
  for (ListElementItem& tab : listElementItems) BuildCells(tab);
  // m_Index is still -1 by default here, which is what keeps this first choice silent.
  ActiveButtonContent(0);
  if (Text* note = textNote.get()) {
    GameObject* go = note->gameObject();
    LocalizeStringEvent* e = go->GetComponent<LocalizeStringEvent>();
    if (!e) e = go->AddComponent<LocalizeStringEvent>();
    // NoteItem and DisableNode only change the event's reference; this subscription is what
    // carries the resulting text to the label.
    e->OnUpdateString.Subscribe(this, [this](const std::string& s) { UpdateText(s); });
    noteText_ = e;
  }
}

// Makes one copy of the template per table entry, in table order, under the tab's content area. A
// tab lacking any of its three parts is left without cells.
void ABUIItemManager::BuildCells(ListElementItem& tab) {
  SOShopManager* table = tab.sOShopManager.get();
  GameObject* content = tab.gameObjectContent.get();
  if (!table || !content || !tab.gameObjectItemDefault) return;
  for (const Ref<SOShopItem>& ref : table->sOShopItems) {
    const SOShopItem* entry = ref.get();
    if (!entry) continue;
    GameObject* go = Instantiate(tab.gameObjectItemDefault.get(), content->transform());
    IUIItem* cell = go ? go->GetComponent<IUIItem>() : nullptr;
    if (!cell) continue;
    // NoteItem accepts presses only from cells recorded in this list.
    tab.iUIItems.push_back(cell);
    cell->InstanceData(entry->typeResourcesItemData, entry->scale, entry->sprite.get(), entry->gold, entry->text);
    go->SetActive(true);
    cell->SetUIItemManager(this, tab.typeResourcesUIItem);
  }
}

void ABUIItemManager::OnEnable() {
  // Before the first choice m_Index is -1 and Awake makes the choice instead. When tab 0 is
  // already chosen the call returns at once, so the note is left alone; coming back from tab 2
  // resets the panel and plays the click.
  if (m_Index >= 0) ActiveButtonContent(0);
}

void ABUIItemManager::ActiveButtonContent(int index) {
  // Choosing the current tab again does nothing, and an index outside the list is ignored.
  if (index == m_Index || index < 0 || index >= static_cast<int>(listElementItems.size())) return;
  // The loop visits every tab, not just the old and the new one, so the state each area and button
  // had before does not matter.
  for (int i = 0; i < static_cast<int>(listElementItems.size()); ++i) {
    ListElementItem& tab = listElementItems[static_cast<std::size_t>(i)];
    const bool chosen = i == index;
    if (chosen) {
      // The old m_Index must be tested before it is overwritten, as a negative value marks the
      // first choice.
      if (m_Index >= 0) PlayClick();
      m_Index = index;
    }
    if (GameObject* content = tab.gameObjectContent.get()) content->SetActive(chosen);
    if (UiImage* picture = tab.image.get()) picture->color = chosen ? kTabChosen : kTabOther;
    ScaleTab(i, chosen ? kTabChosenScale : 1);
    if (!chosen) continue;
    // The scroll view must follow the visible area, or it would go on moving the hidden one.
    if (ScrollRect* scroll = scrollRect.get())
      scroll->content = tab.gameObjectContent ? tab.gameObjectContent->GetComponent<RectTransform>() : nullptr;
    // The note belongs to a cell of the tab just left, so its picture and text are removed.
    if (UiImage* note = imageNote.get()) note->gameObject()->SetActive(false);
    if (Text* label = textNote.get()) label->text.clear();
  }
}

// The index is not checked here; callers must pass one within listElementItems.
void ABUIItemManager::ScaleTab(int index, float scale) {
  if (UiImage* picture = listElementItems[static_cast<std::size_t>(index)].image.get())
    picture->transform()->SetLocalScale({scale, scale, scale});
}

// The chosen tab is left out here and in ResetScale: it already stands at 1.1, and a reset would
// shrink it to 1 while it is still chosen.
void ABUIItemManager::SetScale(int index) {
  if (index != m_Index && index >= 0 && index < static_cast<int>(listElementItems.size()))
    ScaleTab(index, kTabChosenScale);
}

void ABUIItemManager::ResetScale(int index) {
  if (index != m_Index && index >= 0 && index < static_cast<int>(listElementItems.size())) ScaleTab(index, 1);
}

void ABUIItemManager::NoteItem(TypeResourcesUIItem typeResources, IUIItem* uIItem, UiImage* image,
                               TypeResourcesItemData type) {
  if (listElementItems.empty()) return;
  // If no tab has this kind the first tab stands in, and the cell check below then decides whether
  // the press counts. Of several tabs with one kind, the first is used.
  ListElementItem* tab = &listElementItems.front();
  for (ListElementItem& t : listElementItems)
    if (t.typeResourcesUIItem == typeResources) {
      tab = &t;
      break;
    }
  bool mine = false;
  for (const Ref<IUIItem>& cell : tab->iUIItems) mine = mine || cell.get() == uIItem;
  // A cell that this tab did not build changes nothing and makes no sound.
  if (!mine) return;
  PlayClick();
  if (UiImage* note = imageNote.get()) {
    if (image) {
      note->sprite = image->sprite;
      // The note follows the cell picture's proportions at kNoteScale, so a 40 by 30 picture gives
      // an 80 by 60 note.
      if (RectTransform* from = image->rectTransform(); from && note->rectTransform())
        note->rectTransform()->SetSizeDelta(from->sizeDelta() * kNoteScale);
    }
    note->gameObject()->SetActive(true);
  }
  LocalizeStringEvent* e = noteText_.get();
  SOShopItem* entry = tab->sOShopManager ? tab->sOShopManager->EntryOf(type) : nullptr;
  // An item missing from the tab's table leaves the previous name in place.
  if (e && entry) {
    e->SetStringReference(entry->Name);
    e->RefreshString();
  }
}

void ABUIItemManager::DisableNode() {
  if (UiImage* note = imageNote.get()) note->gameObject()->SetActive(false);
  LocalizeStringEvent* e = noteText_.get();
  // An event with no reference yet has shown no name, so there is nothing to replace. Otherwise
  // the name is swapped for the table's "Null" entry.
  if (e && !e->IsEmpty()) {
    e->SetStringReference({kTable, "Null"});
    e->RefreshString();
  }
}

void ABUIItemManager::UpdateText(const std::string& n) {
  if (Text* label = textNote.get()) label->text = n;
}

void ABUIItemManager::PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

void ABUIItemManager::PlayClickBuy() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SpawnAudioOneShot(TypeResourcesAudio::ClickBuy);
}

}  // namespace game
