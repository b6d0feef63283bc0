/*
 * Switches the get-gold panel on and off and passes the player on to the advert offer. The scene's
 * controls reach ActivePanel and ActiveADS by the names bound in Methods.
 */
#include "meta/ads/AddGold.h"

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "meta/ads/UIAdvertisement.h"

namespace game {

void AddGold::Fields(FieldSet& f) { f("panel", panel); }

void AddGold::Methods(MethodSet& m) {
  m("ActivePanel", &AddGold::ActivePanel);
  m("ActiveADS", &AddGold::ActiveADS);
}

void AddGold::OnLoaded(LoadContext& ctx) {
  if (!panel) ctx.Error("panel", "names no object, so the get-gold panel never shows");
}

void AddGold::ActivePanel(bool active) {
  if (GameObject* p = panel.get()) p->SetActive(active);
}

// Hides its own panel before looking for the offer, so the panel closes even in a scene without
// one.
void AddGold::ActiveADS() {
  ActivePanel(false);
  if (UIAdvertisement* offer = UIAdvertisement::Instance())
    offer->ActiveADS(true);
  else
    Log::Error("AddGold on '{}': no advert offer in this scene", name());
}

}  // namespace game
