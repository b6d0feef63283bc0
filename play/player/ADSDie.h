#pragma once
// The scene's continue panel after a death: yes restores full health and
// mana, no half; without an answer the full restore stands. The answer counts
// while the death clip plays; the continue hides the panel when it proceeds.
#include "core/foundation/Singleton.h"
#include "engine/ui/Button.h"

namespace game {
using namespace engine;

class ADSDie : public Singleton<ADSDie> {
 public:
  bool continueGame = true;  // the continue may proceed
  bool watchADS = true;      // the full restore is chosen
  Ref<GameObject> panel;
  Ref<Button> yes;
  Ref<Button> no;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override { Singleton<ADSDie>::Awake(); }
  void Start() override;

  bool ContinueGame() const { return continueGame; }
  bool WatchADS() const { return watchADS; }
  void ActivePanel(bool shown);
  void YesAds();
  void NoAds();

 private:
  void Answer(bool full);
};

}  // namespace game
