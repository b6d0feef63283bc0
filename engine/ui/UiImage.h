#pragma once
// The UI image (authored as "Image"; engine::Image is a picture in memory):
// a sprite, or a plain colour without one, stretched over its rect, whole or
// filled part-way from one side (horizontal, vertical) or around the centre
// (radial) by `fillAmount` from 0 to 1.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class UiImage : public Graphic {
 public:
  Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  void Fields(FieldSet& f) override;
  void Draw(UiPainter& painter) override;

 private:
  void DrawRadial(UiPainter& painter, RectTransform& rt, UiRect r, const Texture* tex, Vector2 uv0, Vector2 uv1);
};

}  // namespace engine
