#pragma once
// A simple NPC with its own dialogue panel: plain lines typed one character
// at a time, a continue button and, on the last line, a button that loads
// the scene at a build index. Lines from the string table (`localizedDialogue`)
// take the place of the plain ones, read in the current locale as each starts.
#include <string>
#include <vector>

#include "engine/locale/LocalizedString.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class NPC : public Behaviour {
 public:
  Ref<GameObject> speechBubble;  // shown while the player is near
  Ref<GameObject> dialoguePanel;
  Ref<Text> dialogueText;
  std::vector<std::string> dialogue;  // the lines
  std::vector<LocalizedString> localizedDialogue;  // the lines from the string table, instead of `dialogue`
  int index = 0;                      // the line shown
  Ref<GameObject> loadButton;
  Ref<GameObject> conButton;  // continue
  int LoadButtonIndex = 1;    // build index (data/build.json) of the scene the load button loads
  float wordSpeed = 0.05f;    // game seconds per typed character
  bool loadScene = false;     // the load button is offered on the last line

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  void OnButtonClick();
  void ActiveSkillPanel();
  void NextLine();
  void zeroText();
  void LoadScene();

 private:
  int LineCount() const;
  std::string Line(int i) const;
  // A new line's typing stops the earlier one, so lines never mix.
  void StartTyping();
  Routine Typing();
  RoutineHandle typing_;
};

}  // namespace game
