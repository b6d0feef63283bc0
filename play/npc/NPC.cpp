/*
 * Runs a typed dialogue on the NPC's own panel. The player's arrival wires the buttons and shows
 * the bubble, OnButtonClick opens the panel and starts typing, and NextLine moves on or ends the
 * talk. These steps share index, which zeroText puts back to 0, and the typing_ handle, through
 * which an earlier line is stopped. LineCount and Line hide which of the two line lists is in use.
 */
#include "play/npc/NPC.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/MethodSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "play/npc/Talk.h"

namespace game {
namespace {

// An empty reference is skipped, so callers need not check optional objects.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

Button* ButtonOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o ? o->GetComponent<Button>() : nullptr;
}

// The length in bytes of the UTF-8 character that starts with `lead`.
size_t CharacterLength(unsigned char lead) {
  // Tested from the highest range down, as each test would also accept the ranges above it. A lead
  // byte of 0xC3 gives 2 and an ASCII letter 1; a stray continuation byte also gives 1, so typing
  // still advances.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void NPC::Fields(FieldSet& f) {
  f("speechBubble", speechBubble);
  f("dialoguePanel", dialoguePanel);
  f("dialogueText", dialogueText);
  f("dialogue", dialogue);
  f("localizedDialogue", localizedDialogue);
  f("index", index);
  f("loadButton", loadButton);
  f("conButton", conButton);
  f("LoadButtonIndex", LoadButtonIndex);
  f("wordSpeed", wordSpeed);
  f("loadScene", loadScene);
}

void NPC::Methods(MethodSet& m) {
  m("OnButtonClick", &NPC::OnButtonClick);
  m("ActiveSkillPanel", &NPC::ActiveSkillPanel);
  m("NextLine", &NPC::NextLine);
  m("zeroText", &NPC::zeroText);
  m("LoadScene", &NPC::LoadScene);
}

void NPC::OnLoaded(LoadContext& ctx) {
  const int scenes = SceneManager::sceneCountInBuildSettings();
  // The index matters only when the load button is offered. With 5 scenes in the build, 0 to 4
  // pass.
  if (loadScene && (LoadButtonIndex < 0 || LoadButtonIndex >= scenes))
    ctx.Error("LoadButtonIndex", std::to_string(LoadButtonIndex) + " is no build index of build.json (0 to " +
                                     std::to_string(scenes - 1) + ")");
  if (!dialogue.empty() && !localizedDialogue.empty())
    ctx.Error("localizedDialogue", "the NPC has plain lines too: give the lines one way only");
  if (wordSpeed < 0) ctx.Error("wordSpeed", "must be 0 s or more");
  if (!dialoguePanel || !dialogueText) ctx.Error("dialoguePanel", "the NPC needs its panel and its text label");
}

void NPC::OnTriggerEnter2D(Collider2D& other) {
  if (!talk::IsPlayer(other)) return;
  // The hero brings more than one collider: a listener per button, however many begin.
  if (LineCount() > 0) {
    if (Button* next = ButtonOf(conButton)) {
      next->onClick.RemoveAllListeners();
      next->onClick.AddListener(this, [this] { NextLine(); });
    }
    if (Button* load = ButtonOf(loadButton)) {
      load->onClick.RemoveAllListeners();
      load->onClick.AddListener(this, [this] { LoadScene(); });
    }
  }
  zeroText();
  Show(speechBubble, true);
}

void NPC::OnTriggerExit2D(Collider2D& other) {
  if (!talk::IsPlayer(other)) return;
  if (LineCount() > 0) {
    if (Button* next = ButtonOf(conButton)) next->onClick.RemoveAllListeners();
    if (Button* load = ButtonOf(loadButton)) load->onClick.RemoveAllListeners();
  }
  // Hidden here as well because zeroText returns early when one of its references is missing.
  Show(dialoguePanel, false);
  Show(speechBubble, false);
  zeroText();
}

void NPC::OnButtonClick() {
  Show(dialoguePanel, true);
  // The index is left alone, so typing starts at the current line.
  StartTyping();
}

void NPC::ActiveSkillPanel() { Show(dialoguePanel, true); }

void NPC::NextLine() {
  // With three lines last is 2: presses at 0 and 1 move on, and reaching 2 can offer the load
  // button. A press at 2 goes to zeroText instead.
  const int last = LineCount() - 1;
  if (index < last) {
    index += 1;
    // Typing only appends, so the previous line has to be cleared first.
    if (dialogueText) dialogueText->text.clear();
    StartTyping();
  } else {
    zeroText();
  }
  if (index == last && loadScene) Show(loadButton, true);
}

void NPC::zeroText() {
  if (!dialoguePanel || !dialogueText || !loadButton) return;
  // Stopped before the text is cleared, or the waiting routine would add more characters to the
  // emptied label.
  StopRoutine(typing_);
  index = 0;
  dialogueText->text.clear();
  Show(loadButton, false);
  Show(dialoguePanel, false);
}

void NPC::LoadScene() { SceneManager::LoadScene(LoadButtonIndex); }

int NPC::LineCount() const {
  return static_cast<int>(localizedDialogue.empty() ? dialogue.size() : localizedDialogue.size());
}

// Does no range check; StartTyping checks index before Typing asks for a line.
std::string NPC::Line(int i) const {
  return localizedDialogue.empty() ? dialogue[i] : localizedDialogue[i].GetLocalizedString();
}

void NPC::StartTyping() {
  StopRoutine(typing_);
  if (index >= 0 && index < LineCount()) typing_ = StartRoutine(Typing());
}

Routine NPC::Typing() {
  const std::string line = Line(index);  // taken when the typing starts
  for (size_t at = 0; at < line.size();) {
    const size_t n = CharacterLength(static_cast<unsigned char>(line[at]));
    // Appends whole characters, so the label never shows half of one: "né" is three bytes but two
    // steps. For a sequence cut short at the end, substr takes what is left and the loop ends.
    if (dialogueText) dialogueText->text += line.substr(at, n);
    at += n;
    co_await WaitSeconds(wordSpeed);
  }
}

}  // namespace game
