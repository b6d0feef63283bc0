/*
 * Checks that dialogue texts fit the labels that show them, in two steps. NoteBookTexts is called
 * per object and collects the book's label box and the pages, because a page may turn up before
 * the book does. CheckBookTexts must run after the last object; it measures the collected pages
 * against that one box and empties the store.
 */
#include "meta/panels/BookTextCheck.h"

#include <optional>
#include <vector>

#include "engine/locale/LabelFit.h"
#include "meta/panels/NPCUI.h"
#include "meta/panels/UIGuidStart.h"
#include "play/npc/NPC.h"
#include "play/npc/NPCGameObject.h"
#include "play/npc/NPC_TUTORIAL.h"

namespace game {
namespace {

struct Page {
  std::string where;
  LocalizedString text;
};

// What the object checks noted, for the data check that follows them.
struct Noted {
  std::optional<LabelBox> book;
  std::vector<Page> pages;
};

// The one store shared by both steps, created on first use. It has no lock, so the steps must not
// run at the same time on several threads.
Noted& N() {
  static Noted n;
  return n;
}

// The book's label at the book's width once its opening has played.
std::optional<LabelBox> OpenBookBox(const NPCUI& book) {
  const Text* label = book.textLabel.get();
  const RectTransform* cover = book.rectTransform.get();
  const RectTransform* rect = label ? label->rectTransform() : nullptr;
  if (!rect || !cover) return std::nullopt;
  LabelBox box = BoxOf(*label);
  // A label takes only its anchors' share of the cover's growth. If the cover opens 300 wider,
  // anchors from 0.1 to 0.9 add 240, and equal anchors add nothing.
  box.size.x += (NPCUI::kOpenWidth - cover->size().x) * (rect->anchorMax().x - rect->anchorMin().x);
  return box;
}

void NotePages(const std::vector<LocalizedString>& pages, const std::string& where) {
  for (size_t i = 0; i < pages.size(); ++i) N().pages.push_back({where + "[" + std::to_string(i) + "]", pages[i]});
}

}  // namespace

void NoteBookTexts(const GameObject& object, const std::string& file, LoadErrors& errors) {
  const std::string where = file + ": " + object.Path() + ".";
  // The first book that yields a box is kept; one without a label or cover is passed over, so a
  // later one can still serve.
  if (const NPCUI* book = object.GetComponent<NPCUI>(); book && !N().book)
    if (auto box = OpenBookBox(*book)) N().book = box;
  if (const auto* sage = object.GetComponent<NPC_TUTORIAL>())
    NotePages(sage->localizedStrings, where + "NPC_TUTORIAL.localizedStrings");
  if (const auto* guide = object.GetComponent<UIGuidStart>())
    NotePages(guide->localizedStrings, where + "UIGuidStart.localizedStrings");
  if (const auto* npc = object.GetComponent<NPCGameObject>())
    N().pages.push_back({where + "NPCGameObject.localizedString", npc->localizedString});
  // An NPC with a panel of its own shows its lines on its own label.
  if (const NPC* npc = object.GetComponent<NPC>())
    if (const Text* label = npc->dialogueText.get(); label && HasKnownBox(*label))
      for (size_t i = 0; i < npc->localizedDialogue.size(); ++i)
        CheckTextFits(BoxOf(*label), npc->localizedDialogue[i], "",
                      where + "NPC.localizedDialogue[" + std::to_string(i) + "]", errors);
}

void CheckBookTexts(LoadErrors& errors) {
  // The store is emptied before the early return, so pages noted without a book do not carry over
  // into the next check.
  Noted noted = std::move(N());
  // Moving from an optional leaves it holding a value, so without this reset the old book would
  // still count as found.
  N() = {};
  if (!noted.book) return;
  for (const Page& page : noted.pages) CheckTextFits(*noted.book, page.text, "", page.where, errors);
}

}  // namespace game
