#pragma once
// The tabbed panel shared by the bag and the shop. Each tab owns a content
// area filled at the panel's creation with one cell per entry of its table;
// the tab buttons switch between the areas; the note shows the picture and
// the name of the entry pressed last. What a cell does when used or bought
// is the concrete panel's.
#include <string>
#include <vector>

#include "core/foundation/TypeResourcesItemData.h"
#include "core/foundation/TypeResourcesUIItem.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/panels/ListElementItem.h"

namespace game {
using namespace engine;

class ABUIItemManager : public Behaviour {
 public:
  static constexpr Color kTabChosen{1, 1, 1, 1};
  static constexpr Color kTabOther{0.5f, 0.5f, 0.5f, 1};
  static constexpr float kTabChosenScale = 1.1f;
  static constexpr float kNoteScale = 2;  // the note picture against the cell picture
  static constexpr const char* kTable = "Table";

  int m_Index = -1;  // the chosen tab; -1 until the first choice
  Ref<UiImage> imageNote;
  Ref<ScrollRect> scrollRect;
  Ref<Text> textNote;
  std::vector<ListElementItem> listElementItems;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  // A tab without its content, table or cell template, or a template without
  // exactly one cell, would leave the tab empty or half built.
  void OnLoaded(LoadContext& ctx) override;
  // Builds every cell, chooses the first tab silently, listens to the note.
  void Awake() override;
  // Back to the first tab.
  void OnEnable() override;

  // Use `count` of an item, or buy it for `gold`.
  virtual void ExecuteItem(TypeResourcesUIItem typeResources, TypeResourcesItemData typeResourcesItemData, int gold,
                           int count) = 0;
  // May the price `n` be paid.
  virtual bool Check(float n) = 0;
  // Is the use of this item refused.
  virtual bool Check(TypeResourcesItemData typeResourcesItemData) = 0;

  void ActiveButtonContent(int index);
  void SetScale(int index);
  void ResetScale(int index);
  void NoteItem(TypeResourcesUIItem typeResources, IUIItem* uIItem, UiImage* image, TypeResourcesItemData type);
  void DisableNode();
  void UpdateText(const std::string& n);
  void PlayClick();
  void PlayClickBuy();

 private:
  void BuildCells(ListElementItem& tab);
  void ScaleTab(int index, float scale);
  Ref<LocalizeStringEvent> noteText_;
};

}  // namespace game
