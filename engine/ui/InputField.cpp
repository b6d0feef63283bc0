/*
 * Holds an entry's text and edits it by whole code points. Type splits a frame's input between
 * AppendText and DeleteBackward, which both go through SetText, so the limit and onValueChanged
 * apply to each edit. Focus is held by the UiSystem rather than the field, and LayoutSelf copies
 * the text to the component that shows it.
 */
#include "engine/ui/InputField.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Byte length of the first `chars` code points of a UTF-8 text.
size_t PrefixBytes(const std::string& s, int chars) {
  size_t i = 0;
  int n = 0;
  for (; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a code point, and others start one. Stopping at the
    // start of the first one past the limit keeps the last character whole: a two-byte letter and
    // an "a", cut to 1, give 2 bytes.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == chars) break;
      ++n;
    }
  }
  return i;
}
}  // namespace

void InputField::Fields(FieldSet& f) {
  f("text", text);
  f("characterLimit", characterLimit);
  f("interactable", interactable);
  f("textComponent", textComponent);
  f("placeholder", placeholder);
  f("onValueChanged", onValueChanged.calls);
  f("onEndEdit", onEndEdit.calls);
}

void InputField::OnLoaded(LoadContext& ctx) {
  CheckUiCalls(ctx, "onValueChanged", onValueChanged.calls, *gameObject());
  CheckUiCalls(ctx, "onEndEdit", onEndEdit.calls, *gameObject());
}

void InputField::OnDisable() {
  if (isFocused()) DeactivateInputField();
}

bool InputField::isFocused() const {
  UiSystem* ui = UiSystem::Get();
  return ui && ui->focusedField() == this;
}

void InputField::ActivateInputField() {
  if (!interactable) return;
  if (UiSystem* ui = UiSystem::Get()) ui->SetFocusedField(this);
}

void InputField::DeactivateInputField() {
  UiSystem* ui = UiSystem::Get();
  if (!ui || ui->focusedField() != this) return;
  // Focus is cleared before the event, so a listener that deactivates the field again returns
  // early and onEndEdit is not raised twice.
  ui->SetFocusedField(nullptr);
  onEndEdit.Invoke(gameObject(), text);
}

void InputField::SetText(std::string value) {
  if (characterLimit > 0) value.resize(PrefixBytes(value, characterLimit));
  // Typing into a field already at its limit ends here with no event, as does a listener that sets
  // the same text again.
  if (value == text) return;
  text = std::move(value);
  onValueChanged.Invoke(gameObject(), text);
}

void InputField::AppendText(std::string_view typed) { SetText(text + std::string(typed)); }

void InputField::DeleteBackward() {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  SetText(text.substr(0, i));
}

void InputField::Type(std::string_view typed) {
  while (!typed.empty() && isFocused()) {
    // For "ab\bc", "ab" is appended, the backspace leaves "a", and the next round appends "c".
    const size_t control = typed.find_first_of("\b\n");
    if (control != 0) AppendText(typed.substr(0, control));
    if (control == std::string_view::npos || !isFocused()) return;  // a listener may end the entry
    if (typed[control] == '\b') DeleteBackward();
    else DeactivateInputField();
    typed.remove_prefix(control + 1);
  }
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::LayoutSelf() {
  if (Text* t = textComponent.get()) t->text = text;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty());
}

}  // namespace engine
