/*
 * Runs a paged dialogue as a small state machine over `index`. Start opens page 0 through a
 * delayed routine, each button press advances the index, and the press past the last page starts a
 * routine that waits for the book to close. That routine then hands control back and saves the
 * end. `ended_` links the two routines, so a late opening cannot follow a finished guide.
 */
#include "meta/panels/UIGuidStart.h"

#include "core/save/DataManager.h"
#include "core/services/GameManager.h"
#include "core/services/IPlayerHub.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"

namespace game {

void UIGuidStart::Fields(FieldSet& f) {
  f("nPCUI", nPCUI);
  f("localizedStrings", localizedStrings);
  f("str", str);
  f("index", index);
  f("time", time);
  f("gameObjectGuidButton", gameObjectGuidButton);
}

void UIGuidStart::Methods(MethodSet& m) { m("ActiveUIGameObjectNPCUI", &UIGuidStart::ActiveUIGameObjectNPCUI); }

void UIGuidStart::OnLoaded(LoadContext& ctx) {
  // `str` sets how many pages are turned while localizedStrings supplies their text, so 3 entries
  // in `str` need at least 3 localised ones. Extra localised pages are accepted.
  if (localizedStrings.size() < str.size())
    ctx.Error("localizedStrings", "has " + std::to_string(localizedStrings.size()) + " pages for the " +
                                      std::to_string(str.size()) + " of str");
  if (time < 0) ctx.Error("time", "must be 0 s or more");
}

void UIGuidStart::Start() {
  // The book usually sits in the hub's template, out of the scene's reach.
  if (const GameManager* flow = GameManager::Instance(); !nPCUI && flow)
    nPCUI = dynamic_cast<NPCUI*>(flow->nPCInfor.nPCUI.get());
  if (!nPCUI) Log::Error("UIGuidStart on '{}': no dialogue book (nPCUI, nor the hub's), so the guide cannot open", name());
  const DataManager* store = DataManager::Instance();
  // With no store the guide is treated as already seen and only its button is hidden.
  if (!store || !store->uIResourcesData.start) {
    if (GameObject* button = gameObjectGuidButton.get()) button->SetActive(false);
    return;
  }
  index = 0;
  StartRoutine(OpenAfterDelay());
}

Routine UIGuidStart::OpenAfterDelay() {
  co_await WaitSeconds(time);
  // Pressed to its end during the delay: opening now would open past the last page.
  if (ended_ || index < 0 || index >= static_cast<int>(localizedStrings.size())) co_return;
  if (NPCUI* book = nPCUI.get()) book->GetText(localizedStrings[index]);
  ActivePlayer(false);
}

void UIGuidStart::ActiveUIGameObjectNPCUI() {
  // The index moves before the book is checked. With 3 pages, presses give 1 and 2, which turn
  // pages, then 3, which ends the text.
  index += 1;
  NPCUI* book = nPCUI.get();
  if (!book) return;
  if (index < static_cast<int>(str.size())) {
    book->NextText(localizedStrings[index]);
    return;
  }
  book->EndText();
  StartRoutine(WatchEnd());
}

Routine UIGuidStart::WatchEnd() {
  while (nPCUI && nPCUI->Shown()) co_await NextFrame();
  // Set only once the book is closed or gone; OpenAfterDelay reads it after its wait.
  ended_ = true;
  if (GameObject* button = gameObjectGuidButton.get()) button->SetActive(false);
  ActivePlayer(true);
  if (DataManager* store = DataManager::Instance()) store->EndStart();
}

void UIGuidStart::ActivePlayer(bool active) {
  const GameManager* flow = GameManager::Instance();
  GameObject* player = flow ? flow->player.get() : nullptr;
  // Does nothing when the manager, the player or its hub component is absent.
  if (auto* hub = player ? player->GetComponent<IPlayerHub>() : nullptr) hub->ActivePlayer(active, false);
}

}  // namespace game
