#include "engine/ui/RectTransform.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

void RectTransform::Fields(FieldSet& f) {
  if (f.mode() == FieldSet::Mode::Save && gameObject()) Refresh();  // copies and dumps see the current place
  f("anchorMin", anchorMin_);
  f("anchorMax", anchorMax_);
  f("anchoredPosition", anchoredPosition_);
  f("sizeDelta", sizeDelta_);
  f("pivot", pivot_);
}

void RectTransform::OnLoaded(LoadContext& ctx) {
  // Rects of a template file are checked where the template is placed (Awake).
  std::string templates = Assets::TemplatePath("x");
  templates.resize(templates.size() - 6);  // the folder, without "x.json"
  if (ctx.where().starts_with(templates)) return;
  // Reported once, at the top of a subtree of rects.
  if (!parentRect() && !canvas()) ctx.Error("parent", "no canvas on the object or above it");
}

void RectTransform::Awake() {
  if (!parentRect() && !canvas()) Log::Error("RectTransform of '{}': no canvas on the object or above it", name());
  Refresh();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Vector2 RectTransform::sizeDelta() const {
  const_cast<RectTransform*>(this)->Refresh();
  return sizeDelta_;
}

Vector2 RectTransform::anchoredPosition() const {
  const_cast<RectTransform*>(this)->Refresh();
  return anchoredPosition_;
}

void RectTransform::Change(Vector2& field, Vector2 v) {
  Refresh();  // take in what moved the transform before the layout changes
  field = v;
  Refresh();
}

void RectTransform::SetAnchorMin(Vector2 v) { Change(anchorMin_, v); }
void RectTransform::SetAnchorMax(Vector2 v) { Change(anchorMax_, v); }
void RectTransform::SetPivot(Vector2 v) { Change(pivot_, v); }
void RectTransform::SetSizeDelta(Vector2 v) { Change(sizeDelta_, v); }

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Refresh();
  if (!parentRect()) {
    Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({v.x, v.y, lp.z});
    Refresh();
    return;
  }
  anchoredPosition_ = v;
  placed_ = false;  // the new value wins over the transform
  Refresh();
}

Vector2 RectTransform::size() const {
  const_cast<RectTransform*>(this)->Refresh();
  RectTransform* p = parentRect();
  if (!p) return sizeDelta_;
  // The refresh just read the parent's size; reading it again would refresh every rect above once more, and each
  // of those its own parents twice over.
  const Vector2 ps = parentSizeRead_ ? parentSize_ : p->size();
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

UiRect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference(Vector2& parentSize) const {
  RectTransform* p = parentRect();
  if (!p) return {};
  UiRect pr = p->rect();
  parentSize = {pr.width, pr.height};
  Vector2 a = Lerp2(anchorMin_, anchorMax_, pivot_);
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Refresh() {
  parentSizeRead_ = false;
  // A screen-space canvas's own rect covers the frame; a canvas inside another is laid out like any rect.
  if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isScreenSpace() && c->isRootCanvas()) {
    c->FitRect(*this);
    return;
  }
  Transform* t = transform();
  if (!parentRect()) {
    // A world-space canvas (or a stray rect): the transform places it.
    anchoredPosition_ = t->localPosition();
    return;
  }
  // Something moved the transform since the last write: that place wins.
  if (placed_ && t->version() != writtenVersion_) anchoredPosition_ = Vector2(t->localPosition()) - lastReference_;
  Vector2 parentSize;
  Vector2 ref = AnchorReference(parentSize);
  parentSize_ = parentSize;
  parentSizeRead_ = true;
  Vector3 lp = t->localPosition();
  Vector2 want = ref + anchoredPosition_;
  if (!placed_ || lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
  lastReference_ = ref;
  writtenVersion_ = t->version();
  placed_ = true;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  UiRect r = rect();
  const Transform* t = transform();
  out[0] = t->TransformPoint({r.x, r.y, 0});
  out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
  out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

Vector2 RectTransform::ScreenPosition() const {
  const_cast<RectTransform*>(this)->Refresh();
  Vector3 p = transform()->position();
  const Canvas* c = canvas() ? canvas()->rootCanvas() : nullptr;
  if (!c || c->isScreenSpace()) return p;
  Camera* cam = Camera::main();
  return cam ? Vector2(cam->WorldToScreenPoint(p)) : Vector2(p);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
  const_cast<RectTransform*>(this)->Refresh();
  const Canvas* c = canvas() ? canvas()->rootCanvas() : nullptr;
  Vector3 world{screen.x, screen.y, 0};
  if (c && !c->isScreenSpace()) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    float depth = transform()->position().z - cam->transform()->position().z;
    world = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
  }
  local = transform()->InverseTransformPoint(world);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine
