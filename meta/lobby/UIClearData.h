#pragma once
// The lobby's panel that clears the saved progress: a confirmation, then the
// wipe behind the hub's loading overlay. The account (user id, profile,
// settings, notice flag) is kept; the slot rows are filled again. A failed
// wipe changes nothing: the overlay comes down with a failure toast.
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class UIClearData : public Behaviour {
 public:
  Ref<GameObject> panelClearData;  // the confirmation panel

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  void ActivePanelClearData(bool active);
  // Bound to the panel's confirm control; a second press while the wipe
  // runs is ignored.
  void ClearData();

 private:
  void Finish(bool failed);
  bool clearing_ = false;
};

}  // namespace game
