#pragma once
// The scene's dialogue book: an animated panel showing one localised text.
// NPCs and the first-play guide open it with a text, turn its pages and
// close it; a tap on it reaches the scene hub's close-panel sequence, which
// asks the book first. The book cannot close before it has opened fully.
#include "core/services/INPCUI.h"
#include "engine/anim/Animator.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

class NPCUI : public Behaviour, public INPCUI {
 public:
  static constexpr float kOpenWidth = 798;  // the book's least width once its opening has played

  Ref<LocalizeStringEvent> localizeStringEvent;  // none until the first text
  bool endNPCUI = false;                         // the book is closing
  Ref<RectTransform> rectTransform;              // its width tells whether the opening has finished
  Ref<Animator> animator;                        // bool "End" plays the closing
  Ref<Text> textLabel;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  void GetText(const LocalizedString& localizedStri) override;
  void NextText(const LocalizedString& localizedStri) override;
  void EndText() override;
  bool CheckEndText() override;
  bool Shown() const override { return gameObject()->activeInHierarchy(); }
  void UpdateText(const std::string& n);
  // The closing animation's last event.
  void DisableGameObject();

 private:
  // Makes the text updater on first use and shows `text` through it.
  void ShowText(const LocalizedString& text);
};

}  // namespace game
