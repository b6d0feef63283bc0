#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <utility>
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

namespace {

// Where the ray from the rect's centre at angle `a` leaves the rect. A point on
// a side lies on it exactly: a rim a hair inside would leave the drawing's last
// column or row of pixels out.
Vector2 RimPoint(UiRect r, float a) {
  const Vector2 c = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  float dx = std::cos(a), dy = std::sin(a);
  if (std::fabs(dx) < 1e-6f) dx = 0;  // the four axis directions exactly
  if (std::fabs(dy) < 1e-6f) dy = 0;
  if (std::fabs(dx) * hh >= std::fabs(dy) * hw) return {dx > 0 ? r.x + r.width : r.x, c.y + dy / std::fabs(dx) * hw};
  return {c.x + dx / std::fabs(dy) * hh, dy > 0 ? r.y + r.height : r.y};
}

}  // namespace

void UiImage::DrawRadial(UiPainter& painter, RectTransform& rt, UiRect r, const Texture* tex, Vector2 uv0, Vector2 uv1) {
  constexpr float kTau = 2 * Mathf::PI;
  const float startAngles[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};  // bottom, right, top, left
  const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = Mathf::Clamp01(fillAmount) * kTau;
  const Vector2 c = r.center();
  if (r.width <= 0 || r.height <= 0) return;

  // The rim, by how far round the sweep each point lies: where rays from the
  // centre leave the rect at the ends of the sweep, and every corner in
  // between (so the fan keeps the corners).
  std::vector<std::pair<float, Vector2>> rim{{0, RimPoint(r, start)}, {sweep, RimPoint(r, start + dir * sweep)}};
  const Vector2 corners[4] = {r.max(), {r.x, r.y + r.height}, r.min(), {r.x + r.width, r.y}};
  for (Vector2 corner : corners) {
    float off = std::fmod((std::atan2(corner.y - c.y, corner.x - c.x) - start) * dir + 2 * kTau, kTau);
    if (off > 0 && off < sweep) rim.push_back({off, corner});
  }
  std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vector2> points;
  for (const auto& p : rim) points.push_back(p.second);
  painter.Fan(rt, r, c, points, drawColor(), tex, uv0, uv1);
}

}  // namespace engine
