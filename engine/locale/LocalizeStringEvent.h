#pragma once
// Keeps a text current in the selected locale: on refresh (and whenever the
// locale changes while it is enabled) it looks its string reference up, puts
// the text into the Text label on its object when there is one, and raises
// OnUpdateString with it for handlers of its own. Can be added at run time:
//
//   auto* e = label->gameObject()->AddComponent<LocalizeStringEvent>();
//   e->OnUpdateString.Subscribe(this, [this](const std::string& s) { UpdateText(s); });
//   e->SetStringReference({"Table", "Next"});
//   e->RefreshString();
#include <string>

#include "engine/locale/LocalizedString.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class LocalizeStringEvent : public Behaviour {
 public:
  LocalizedString stringReference;
  Event<const std::string&> OnUpdateString;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnDisable() override;

  const LocalizedString& StringReference() const { return stringReference; }
  void SetStringReference(LocalizedString s) { stringReference = std::move(s); }
  void SetTable(std::string table) { stringReference.table = std::move(table); }
  void SetEntry(std::string entry) { stringReference.entry = std::move(entry); }
  bool IsEmpty() const { return stringReference.IsEmpty(); }

  // Looks the text up now and hands it on; nothing happens for an empty reference.
  void RefreshString();

 private:
  EventToken localeToken_ = 0;
};

}  // namespace engine
