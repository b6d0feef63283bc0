#pragma once
// The small get-gold panel (opened by the gold counter and from the shop):
// it leads to the advert offer. It neither pauses nor plays a sound.
#include "core/foundation/Singleton.h"

namespace game {
using namespace engine;

class AddGold : public Singleton<AddGold> {
 public:
  Ref<GameObject> panel;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override { Singleton<AddGold>::Awake(); }

  void ActivePanel(bool active);
  // Hides this panel and opens the advert confirmation.
  void ActiveADS();
};

}  // namespace game
