/*
 * Keeps a list of the enabled canvases and works out which are drawn, in what order and at what
 * scale. OnEnable and OnDisable maintain the list, and DrawOrder filters and sorts it. FitRect
 * lays a screen-space canvas over the frame, with the scale factor taken from a scaler beside it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/data/FieldSet.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}
long nextSerial = 0;
}  // namespace

void Canvas::Fields(FieldSet& f) {
  f("renderMode", renderMode);
  f("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() {
  auto& r = Registry();
  // Drops references that have gone null, and this canvas's own, so that it is listed only once.
  std::erase_if(r, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
  // A new serial on each enable puts a re-enabled canvas after others of equal sorting order.
  enableSerial_ = ++nextSerial;
  r.emplace_back(this);
}

void Canvas::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

bool Canvas::isRootCanvas() const {
  // A canvas below another is drawn with it, and hidden with it when that one is switched off.
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (p->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1;
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFor(ScreenSize()) : 1.0f;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vector2 Canvas::ScreenSize() {
  Graphics& g = Graphics::Get();
  return {static_cast<float>(g.width()), static_cast<float>(g.height())};
}

void Canvas::FitRect(RectTransform& rect) const {
  Vector2 screen = ScreenSize();
  float s = scaleFactor();
  // A zero factor would divide by zero below, and a negative one would give a negative size.
  if (s <= 0) s = 1;
  // The fields are written directly because the setters call Refresh, which calls this method
  // again for a screen-space root canvas, without end.
  rect.pivot_ = {0.5f, 0.5f};
  // A 1920x1080 frame at factor 2 gives a 960x540 rect, which the local scale of 2 brings back to
  // the full frame.
  rect.sizeDelta_ = screen / s;
  rect.anchoredPosition_ = {};
  Transform* t = transform();
  Vector3 centre{screen.x / 2, screen.y / 2, 0};
  if (t->position() != centre) t->SetPosition(centre);
  if (t->localScale() != Vector3{s, s, s}) t->SetLocalScale({s, s, s});
}

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> out;
  for (auto& c : Registry())
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSerial_ < b->enableSerial_;
  });
  return out;
}

}  // namespace engine
