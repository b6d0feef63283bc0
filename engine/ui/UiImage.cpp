#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void UiImage::Fields(FieldSet& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  f("imageType", type);  // "type" names the component
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  f("fillAmount", fillAmount);
  f("fillClockwise", fillClockwise);
}

void UiImage::Draw(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  const Texture* tex = nullptr;
  Vector2 uv0{0, 0}, uv1{1, 1};
  if (Sprite* s = sprite.get(); s && s->texture && s->texture->width() > 0 && s->texture->height() > 0) {
    tex = s->texture.get();
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    uv0 = {s->rect.x / tw, s->rect.y / th};
    uv1 = {(s->rect.x + s->rect.w) / tw, (s->rect.y + s->rect.h) / th};
  }
  if (type == ImageType::Simple) return painter.Quad(*rt, r, drawColor(), tex, uv0, uv1);

  const float f = Mathf::Clamp01(fillAmount);
  if (f <= 0) return;
  if (fillMethod == FillMethod::Radial360) return DrawRadial(painter, *rt, r, tex, uv0, uv1);
  // A side fill shows the part of the sprite that lies in the filled part of the rect.
  UiRect part = r;
  Vector2 p0 = uv0, p1 = uv1;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = r.width * f;
    if (fillOrigin == 1) part.x = r.x + r.width - part.width;
    float a = (part.x - r.x) / r.width, b = a + f;
    p0.x = uv0.x + (uv1.x - uv0.x) * a;
    p1.x = uv0.x + (uv1.x - uv0.x) * b;
  } else {
    part.height = r.height * f;
    if (fillOrigin == 1) part.y = r.y + r.height - part.height;
    // v runs from the top of the sprite: the bottom of the part is the far end.
    float a = (part.y - r.y) / r.height, b = a + f;
    p1.y = uv1.y - (uv1.y - uv0.y) * a;
    p0.y = uv1.y - (uv1.y - uv0.y) * b;
  }
  painter.Quad(*rt, part, drawColor(), tex, p0, p1);
}

void UiImage::DrawRadial(UiPainter& painter, RectTransform& rt, UiRect r, const Texture* tex, Vector2 uv0, Vector2 uv1) {
  constexpr float kTau = 2 * Mathf::PI;
  const float startAngles[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};  // bottom, right, top, left
  const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = Mathf::Clamp01(fillAmount) * kTau;
  const Vector2 c = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  if (hw <= 0 || hh <= 0) return;

  // The rim: where rays from the centre leave the rect, at the ends of the
  // sweep and at every corner in between (so the fan keeps the corners).
  std::vector<float> offsets{0, sweep};
  const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  for (float ca : cornerAngles) {
    float off = std::fmod((ca - start) * dir + 2 * kTau, kTau);
    if (off > 0 && off < sweep) offsets.push_back(off);
  }
  std::sort(offsets.begin(), offsets.end());
  std::vector<Vector2> rim;
  for (float off : offsets) {
    float a = start + dir * off;
    float dx = std::cos(a), dy = std::sin(a);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : INFINITY,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : INFINITY);
    rim.push_back({c.x + dx * t, c.y + dy * t});
  }
  painter.Fan(rt, r, c, rim, drawColor(), tex, uv0, uv1);
}

}  // namespace engine
