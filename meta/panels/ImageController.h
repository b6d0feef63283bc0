#pragma once
// An endless slideshow: the shown image fades out, a randomly drawn other
// one fades in and stays for `displayDuration`, all in game time (it stands
// still while the time scale is 0) and with the game's seeded random source.
// With fewer than two images there is no other one to draw: a single image
// fades in and stays, and the slideshow ends.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/UiImage.h"

namespace game {
using namespace engine;

class ImageController : public Behaviour {
 public:
  std::vector<Ref<UiImage>> images;
  float fadeDuration = 1;     // seconds of each fade
  float displayDuration = 2;  // seconds an image stays fully shown
  int currentImageIndex = 0;  // the image shown

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  // Every image transparent, then the slideshow.
  void Start() override;

 private:
  Routine DisplayRandomImages();
  // An image other than the shown one; -1 when every image is showing.
  int DrawHidden() const;
  Routine FadeOut(int index);
  Routine FadeIn(int index);
  float Alpha(int index) const;
  void SetAlpha(int index, float alpha);
};

}  // namespace game
