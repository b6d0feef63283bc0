#pragma once
// A one-line text entry: a click focuses it, and the text the player then
// types (Input::inputString: any language, through the system's text entry)
// goes into it; Backspace deletes the last character; Return, KeypadEnter or
// Escape, or a press elsewhere, ends the entry and raises onEndEdit. Its text
// shows in `textComponent`; `placeholder` shows while the text is empty. The
// text is UTF-8 and the limit counts characters (code points), not bytes.
#include <string>
#include <string_view>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Behaviour, public IPointerClickHandler, public IUiLayout {
 public:
  std::string text;
  int characterLimit = 0;  // 0: no limit (in characters)
  bool interactable = true;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnDisable() override;

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  // Sets the text (cut to the limit), raising onValueChanged when it changes.
  void SetText(std::string value);
  void AppendText(std::string_view typed);
  // Removes the last character (a whole code point).
  void DeleteBackward();
  // Types a frame's input string while focused, in order: '\b' deletes
  // backward, '\n' ends the entry (what follows it is not typed).
  void Type(std::string_view typed);

  void OnPointerClick(PointerEventData& e) override;
  void LayoutSelf() override;
};

}  // namespace engine
