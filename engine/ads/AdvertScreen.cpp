/*
 * Displays what its driver tells it and passes the close control's press on to a handler. An unset
 * countdown or earned reference just leaves that part of the display out.
 */
#include "engine/ads/AdvertScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

void AdvertScreen::Fields(FieldSet& f) {
  f("countdown", countdown);
  f("earned", earned);
}

void AdvertScreen::Methods(MethodSet& m) { m("Close", &AdvertScreen::Close); }

void AdvertScreen::OnLoaded(LoadContext& ctx) {
  if (!countdown) ctx.Error("countdown", "names no text, so the advert never shows its seconds");
}

void AdvertScreen::ShowSecondsLeft(float seconds) {
  // Rounds up, so 4.2 seconds left reads "5" and "0" appears only once the time is used up.
  if (Text* t = countdown.get()) t->text = std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0f))));
}

void AdvertScreen::ShowEarned() {
  if (Text* t = countdown.get()) t->gameObject()->SetActive(false);
  if (GameObject* e = earned.get()) e->SetActive(true);
}

void AdvertScreen::Close() {
  // Moved out and cleared before the call, because the handler may destroy this screen or set a
  // new onClose.
  auto handler = std::move(onClose);
  onClose = nullptr;
  if (handler) handler();
}

}  // namespace engine
