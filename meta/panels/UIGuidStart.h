#pragma once
// The first-play guide: on a slot's first play it opens the dialogue book
// after a delay in game time, takes the player's control away and turns a
// page at each press of its button; once the book has closed after the last
// page the control comes back and the slot records that the guide was seen.
// It takes the control away; it never pauses the game.
#include <string>
#include <vector>

#include "engine/locale/LocalizedString.h"
#include "engine/scene/Behaviour.h"
#include "meta/panels/NPCUI.h"

namespace game {
using namespace engine;

class UIGuidStart : public Behaviour {
 public:
  Ref<NPCUI> nPCUI;  // the hub's book when none is authored
  std::vector<LocalizedString> localizedStrings;  // the pages, in order
  std::vector<std::string> str;                   // its count is the number of pages
  int index = 0;                                  // the page shown
  float time = 0;                                 // game seconds before the guide opens
  Ref<GameObject> gameObjectGuidButton;           // the next-page button

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;

  // The guide button.
  void ActiveUIGameObjectNPCUI();

 private:
  Routine OpenAfterDelay();
  Routine WatchEnd();
  static void ActivePlayer(bool active);
  bool ended_ = false;  // the guide has finished: a pending opening is skipped
};

}  // namespace game
