#pragma once
// A tutorial NPC that pages through several localised pages in the scene's
// dialogue book: each tap on the book turns a page, the label under it reads
// "Next" on every page but the last and "OK" on the last, and the tap after
// the last page closes the book.
#include <string>
#include <vector>

#include "core/services/INPCUI.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/locale/LocalizedString.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class NPC_TUTORIAL : public Behaviour {
 public:
  Ref<INPCUI> nPCUI;  // the scene's book, taken from the hub at start
  Ref<LocalizeStringEvent> localizeStringEvent;  // added to textLabel at start
  int index = 0;                                 // the page shown
  Ref<GameObject> UIGameObject;                  // the talk prompt
  Ref<Text> textLabel;                           // "Next" or "OK", shown while it talks
  std::vector<std::string> str;                  // its count is the number of pages
  std::vector<LocalizedString> localizedStrings;  // the pages

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  void ActiveUIGameObject(bool active);
  // The prompt: opens the book on page 0.
  void ActiveGuild();
  // The end-of-dialogue handler (a tap on the book): the next page, or the end.
  void ActiveUIGameObjectNPCUI();
  bool CheckPanel();
  void UpdateText(const std::string& text);

 private:
  Routine WaitBookClosed();
  void SetLabel(bool last);
  // The label is shown only while the tutorial talks.
  void ShowLabel(bool shown);
  bool PromptShown() const;
};

}  // namespace game
