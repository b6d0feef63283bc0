#pragma once
// The advert offer: a button whose picture's enabled flag is the offer's
// availability (enabled: a new advert may be requested), and its
// confirmation panel, which pauses the game while it shows.
#include "core/foundation/Singleton.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class UIAdvertisement : public Singleton<UIAdvertisement> {
 public:
  Ref<UiImage> image;               // the offer button's picture, taken at start
  int goldReward = 20;              // handed to the service, which pays its own amount
  Ref<GameObject> gameObjectPanel;  // the confirmation panel

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override { Singleton<UIAdvertisement>::Awake(); }
  void Start() override;

  // The confirmation panel shown (time scale 0) or hidden (1), with Click.
  void ActiveADS(bool active);
  // The panel's confirm control: one advert per available offer.
  void GetRewardADS();
  void ActiveUIADS(bool active);
  bool Available() const;
};

}  // namespace game
