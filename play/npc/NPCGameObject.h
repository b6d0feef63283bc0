#pragma once
// An NPC that says one localised line in the scene's dialogue book. While
// the player stands in its trigger it shows a talk prompt; the prompt opens
// the book and takes the control; a tap on the book closes it, and once the
// book is hidden the prompt and the control come back.
#include "core/services/INPCUI.h"
#include "engine/locale/LocalizedString.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class NPCGameObject : public Behaviour {
 public:
  Ref<INPCUI> nPCUI;  // the scene's book, taken from the hub at start
  Ref<GameObject> UIGameObject;  // the talk prompt
  LocalizedString localizedString;  // the line

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  void ActiveUIGameObject(bool active);
  // The prompt: ignored while the first-play guide is pending.
  void ActiveUIGameObjectNPCUI();
  // The end-of-dialogue handler; runs twice for a closed talk.
  void EnableAction();
  bool CheckActiveButton();

 private:
  Routine StopGuid();
  bool PromptShown() const;
  RoutineHandle routine_;  // the wait for the book to close
};

}  // namespace game
