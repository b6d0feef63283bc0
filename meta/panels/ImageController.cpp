/*
 * Runs a slideshow as a coroutine that writes the alpha of the images in a list. Alpha is also the
 * state the draw relies on: an image above 0 counts as showing and cannot be drawn. Start clears
 * every alpha and launches the loop, which draws the next image, fades the current one out, fades
 * the drawn one in and waits.
 */
#include "meta/panels/ImageController.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

namespace game {

void ImageController::Fields(FieldSet& f) {
  f("images", images);
  f("fadeDuration", fadeDuration);
  f("displayDuration", displayDuration);
  f("currentImageIndex", currentImageIndex);
}

void ImageController::OnLoaded(LoadContext& ctx) {
  if (fadeDuration < 0) ctx.Error("fadeDuration", "cannot be negative");
  if (displayDuration < 0) ctx.Error("displayDuration", "cannot be negative");
  if (currentImageIndex < 0 || (!images.empty() && currentImageIndex >= static_cast<int>(images.size())))
    ctx.Error("currentImageIndex", "names no image of the list");
}

void ImageController::Start() {
  // An image left above 0 here would count as showing and be passed over by DrawHidden.
  for (int i = 0; i < static_cast<int>(images.size()); ++i) SetAlpha(i, 0);
  StartRoutine(DisplayRandomImages());
}

Routine ImageController::DisplayRandomImages() {
  if (images.size() < 2) {
    if (!images.empty()) co_await FadeIn(currentImageIndex);
    co_return;
  }
  while (true) {
    // Drawn before the fade-out, while the current image is still above 0; after it, the same
    // image could come up twice running.
    const int next = DrawHidden();
    if (next < 0) {
      Log::Error("ImageController on '{}': every image is showing, so there is none to fade in; the slideshow ends",
                 name());
      co_return;
    }
    // In the first round nothing shows yet, so this only spends fadeDuration at alpha 0, and the
    // draw may have returned currentImageIndex itself.
    co_await FadeOut(currentImageIndex);
    currentImageIndex = next;
    co_await FadeIn(next);
    co_await WaitSeconds(displayDuration);
  }
}

int ImageController::DrawHidden() const {
  const int n = static_cast<int>(images.size());
  // Without this check the loop below would never end when every image is above 0. An empty
  // reference counts as hidden, so it can be drawn and its turn shows nothing.
  if (std::none_of(images.begin(), images.end(), [](const Ref<UiImage>& i) { return !i || i->color.a <= 0; }))
    return -1;
  // Only the shown image is above 0, so this draws any other one.
  int drawn = Random::RangeMaxExclusive(0, n);
  while (Alpha(drawn) > 0) drawn = Random::RangeMaxExclusive(0, n);
  return drawn;
}

Routine ImageController::FadeOut(int index) {
  const float start = Alpha(index);
  for (float t = 0; t < fadeDuration;) {
    t += Time::deltaTime;
    // From a start of 1 and a fadeDuration of 1, t = 0.25 gives 0.75. The clamp catches a last
    // frame that overshoots; a duration of 0 skips the loop, so nothing is divided by it.
    SetAlpha(index, start * (1 - std::clamp(t / fadeDuration, 0.0f, 1.0f)));
    co_await NextFrame();
  }
  SetAlpha(index, 0);
}

Routine ImageController::FadeIn(int index) {
  SetAlpha(index, 0);
  for (float t = 0; t < fadeDuration;) {
    t += Time::deltaTime;
    SetAlpha(index, std::clamp(t / fadeDuration, 0.0f, 1.0f));
    co_await NextFrame();
  }
  SetAlpha(index, 1);
}

float ImageController::Alpha(int index) const {
  const UiImage* image = images[index].get();
  return image ? image->color.a : 0;
}

void ImageController::SetAlpha(int index, float alpha) {
  if (UiImage* image = images[index].get()) image->color.a = alpha;
}

}  // namespace game
