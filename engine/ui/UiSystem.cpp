/*
 * Runs the UI side of the frame over the canvases. One recursive Walk serves three visitors, which
 * lay out, draw and hit-test in the same order, so what is drawn last is also what a pointer hits.
 * Touches become Pointer calls; each pressed finger has a record in pointers_ that remembers the
 * objects its press and drag were given to, and Down, Move and Up send events to those objects'
 * handlers. Layout has to come before hit-testing and drawing, since both use the rects it leaves
 * behind. Keyboard text goes to the one focused field, and drawing hangs on two passes registered
 * on the first OnDraw.
 */
#include "engine/ui/UiSystem.h"

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

namespace engine {

PointerEventData* PointerEventData::current_ = nullptr;
PointerEventData* PointerEventData::Current() { return current_; }

namespace {

// Asked both when a handler is searched for and again just before it is called, because an earlier
// handler of the same event may have switched it off or requested its object's destruction.
bool Receives(const Component& c) {
  return c.gameObject()->activeInHierarchy() && c.IsEnabledSelf() && !c.gameObject()->destroyRequested();
}

template <typename H>
bool HasHandler(const GameObject* go) {
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && Receives(*c)) return true;
  return false;
}

// The nearest object from `go` up through its parents with a handler of kind H.
template <typename H>
GameObject* FindHandler(GameObject* go) {
  // Starts with `go` itself, so a control's own handler wins over one on its parents. A null `go`
  // gives null.
  for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
    if (HasHandler<H>(go)) return go;
  return nullptr;
}

// Calls `fn` on every handler of kind H of the object, with `e` as the current event.
template <typename H, typename F>
bool Execute(GameObject* go, PointerEventData& e, F&& fn, PointerEventData*& current) {
  if (!go || !go->activeInHierarchy()) return false;
  // The targets are gathered as Refs before the first call: a handler may add or remove
  // components, which would upset a loop running over components() itself. A target that has gone
  // by its turn tests false below and is skipped.
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  bool any = false;
  // Events can nest, when a handler causes another event to be sent. The outer event is put back
  // afterwards, so PointerEventData::Current() is right again for the handler that was
  // interrupted.
  PointerEventData* outer = current;
  current = &e;
  for (auto& t : targets) {
    if (!t || !Receives(*t)) continue;
    fn(*dynamic_cast<H*>(t.get()));
    any = true;
  }
  current = outer;
  return any;
}

// Walks an active subtree in drawing order, leaving out switched-off canvases;
// ScrollRects clip what lies below them.
template <typename Visit>
void Walk(GameObject* go, Visit& visit, int depth = 0) {
  // The depth limit cuts off runaway nesting: the canvas is depth 0, depth 64 is still visited,
  // and anything deeper is neither laid out, drawn nor hit.
  if (!go->activeInHierarchy() || depth > 64) return;
  if (const Canvas* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
  // Enter comes before the clip is pushed, so a ScrollRect's own object is not cut by its own view
  // rect, only its children are. Each push is matched by a pop before Leave, which keeps the
  // visitor's clip stack balanced.
  visit.Enter(go);
  ScrollRect* scroll = go->GetComponent<ScrollRect>();
  RectTransform* clip = scroll && scroll->enabled() ? scroll->viewRect() : nullptr;
  if (clip) visit.PushClip(*clip);
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), visit, depth + 1);
  if (clip) visit.PopClip();
  visit.Leave(go);
}

// Enter settles a parent's rect and its layout before the children are visited, so they work from
// up-to-date sizes. Leave runs on the way back up, for layouts that depend on what the children
// came to. Clips don't matter here.
struct LayoutVisit {
  void Enter(GameObject* go) {
    if (auto* rt = go->GetComponent<RectTransform>()) rt->Refresh();
    for (auto& c : go->components())
      if (auto* l = dynamic_cast<IUiLayout*>(c.get()); l && Receives(*c)) l->LayoutSelf();
  }
  void Leave(GameObject* go) {
    for (auto& c : go->components())
      if (auto* l = dynamic_cast<IUiLayout*>(c.get()); l && Receives(*c)) l->LayoutAfterChildren();
  }
  void PushClip(const RectTransform&) {}
  void PopClip() {}
};

struct DrawVisit {
  UiPainter& painter;
  void Enter(GameObject* go) {
    for (Graphic* gr : go->GetComponents<Graphic>())
      if (gr->enabled()) gr->Draw(painter);
  }
  void Leave(GameObject*) {}
  void PushClip(const RectTransform& rt) { painter.PushClip(rt); }
  void PopClip() { painter.PopClip(); }
};

// Finds the top-most graphic under `point` by letting each later hit replace the earlier one, so
// the whole canvas is walked and there is no early exit.
struct RaycastVisit {
  Vector2 point;
  GameObject* hit = nullptr;
  std::vector<const RectTransform*> clips;
  void Enter(GameObject* go) {
    for (Graphic* gr : go->GetComponents<Graphic>()) {
      if (!gr->enabled() || !gr->raycastTarget) continue;
      RectTransform* rt = gr->rectTransform();
      if (!rt || !rt->ContainsScreenPoint(point)) continue;
      bool clipped = false;
      // The point has to lie in every enclosing view rect, not just the nearest: with a scroll
      // view inside another, a point within the inner view but outside the outer one is no hit.
      for (const RectTransform* c : clips) clipped = clipped || !c->ContainsScreenPoint(point);
      if (!clipped) hit = go;  // later in drawing order lies on top
    }
  }
  void Leave(GameObject*) {}
  void PushClip(const RectTransform& rt) { clips.push_back(&rt); }
  void PopClip() { clips.pop_back(); }
};

}  // namespace

// An id of -1 means the pass was never added, as when the system goes away before its first
// OnDraw.
UiSystem::~UiSystem() {
  for (int id : passes_)
    if (id >= 0) RemoveDrawPass(id);
}

UiSystem* UiSystem::Get() { return Engine::Get().GetSystem<UiSystem>(); }

void UiSystem::Layout() {
  LayoutVisit v;
  for (Canvas* c : Canvas::DrawOrder()) Walk(c->gameObject(), v);
}

// Null lifts the restriction and leaves running presses alone. The flag is kept beside the Ref
// because the Ref alone could not tell "no root set" from "root destroyed".
void UiSystem::SetExclusiveRoot(GameObject* root) {
  exclusive_ = root;
  hasExclusive_ = root != nullptr;
  if (!root) return;
  // A finger held elsewhere is lifted, as the system does when another screen takes over.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    PointerEventData& e = it->second;
    // A missing object counts as inside, so a press with nothing to drag is judged by its press
    // object alone. A pointer without a press object is dropped.
    auto inside = [this](const GameObject* g) { return !g || Admits(g); };
    if (e.pointerPress && inside(e.pointerPress.get()) && inside(e.pointerDrag.get())) {
      ++it;
      continue;
    }
    PointerEventData*& cur = PointerEventData::current_;
    if (GameObject* press = e.pointerPress.get())
      Execute<IPointerUpHandler>(press, e, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, cur);
    if (e.dragging && e.pointerDrag)
      Execute<IEndDragHandler>(e.pointerDrag.get(), e, [&](IEndDragHandler& h) { h.OnEndDrag(e); }, cur);
    // The dropped pointer has had its up and end-drag events but no click. With its record gone,
    // later moves and the release of that finger are ignored until it goes down again.
    it = pointers_.erase(it);
  }
}

// A destroyed exclusive root still shuts everything else out until it is cleared.
bool UiSystem::Admits(const GameObject* go) const {
  if (!hasExclusive_) return true;
  const GameObject* root = exclusive_.get();
  for (; go && root; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
    if (go == root) return true;
  return false;
}

GameObject* UiSystem::Raycast(Vector2 screenPosition) const {
  // Canvases are tried from the last drawn to the first, and the first with a hit ends the search.
  auto canvases = Canvas::DrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // A world-space canvas can't be placed on the screen without a main camera; it isn't drawn
    // then either, so it takes no pointers.
    if (!(*it)->isScreenSpace() && !Camera::main()) continue;
    // The test is on the canvas's own object, so an exclusive root must be that object or one of
    // its ancestors. A root deeper inside a canvas would shut the whole canvas out.
    if (!Admits((*it)->gameObject())) continue;
    RaycastVisit v;
    v.point = screenPosition;
    Walk((*it)->gameObject(), v);
    if (v.hit) return v.hit;
  }
  return nullptr;
}

void UiSystem::DrawCanvases(Graphics& g, bool screenSpace, bool layOut) {
  if (layOut) Layout();
  for (Canvas* c : Canvas::DrawOrder()) {
    if (c->isScreenSpace() != screenSpace) continue;
    UiPainter painter(g, *c);
    if (!painter.ready()) continue;
    DrawVisit v{painter};
    Walk(c->gameObject(), v);
    // Each canvas gets its own painter with its own clip stack, so the clip is cleared here and
    // can't carry over to what is drawn next.
    g.SetClip(nullptr);
  }
}

// ---- pointers ----

void UiSystem::Pointer(int pointerId, PointerPhase phase, Vector2 screenPosition) {
  if (phase == PointerPhase::Down) {
    PointerEventData& e = pointers_[pointerId];
    // A second Down for an id still held starts from a blank record; the earlier press gets no up
    // event.
    e = PointerEventData{};
    e.pointerId = pointerId;
    e.position = e.pressPosition = screenPosition;
    Down(e);
    return;
  }
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerEventData& e = it->second;
  // The delta must be taken before the position is overwritten: from {120, 40} to {126, 48} it is
  // {6, 8}.
  e.delta = screenPosition - e.position;
  e.position = screenPosition;
  if (phase == PointerPhase::Move) {
    Move(e);
  } else {
    Up(e);
    pointers_.erase(pointerId);
  }
}

void UiSystem::Down(PointerEventData& e) {
  PointerEventData*& cur = PointerEventData::current_;
  GameObject* hit = Raycast(e.position);
  e.pointerEnter = hit;
  // A press on anything but the focused field ends its focus. This runs before the press is
  // delivered, so a handler that focuses another field is not undone by it.
  if (InputField* f = focusedField(); f && (!hit || FindHandler<IPointerClickHandler>(hit) != f->gameObject()))
    f->DeactivateInputField();
  if (!hit) return;
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  if (press) Execute<IPointerDownHandler>(press, e, [&](IPointerDownHandler& h) { h.OnPointerDown(e); }, cur);
  // An object that only handles clicks still becomes the press object, so that Up can click it.
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  e.pointerPress = press;
  e.eligibleForClick = press != nullptr;
  // Looked up apart from the press: for a button inside a scroll view the press goes to the button
  // and the drag to the scroll view.
  GameObject* drag = FindHandler<IDragHandler>(hit);
  e.pointerDrag = drag;
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, e, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); }, cur);
}

void UiSystem::Move(PointerEventData& e) {
  PointerEventData*& cur = PointerEventData::current_;
  e.pointerEnter = Raycast(e.position);
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  if (!e.dragging) {
    // Squares are compared, which saves a root. With a threshold of 10, a move of {6, 8} gives 100
    // and starts the drag, while {5, 8} gives 89 and does not. The distance is from the press
    // point, so slow moves add up.
    bool far = (e.position - e.pressPosition).SqrMagnitude() >= kDragThreshold * kDragThreshold;
    if (e.useDragThreshold && !far) return;
    Execute<IBeginDragHandler>(drag, e, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); }, cur);
    e.dragging = true;
    // A drag taken by another object (a scroll view under a button) cancels the press.
    if (e.pointerPress && e.pointerPress.get() != drag) {
      Execute<IPointerUpHandler>(e.pointerPress.get(), e, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, cur);
      e.pointerPress = nullptr;
      e.eligibleForClick = false;
    }
  }
  // The move that starts a drag is also delivered as its first OnDrag.
  Execute<IDragHandler>(drag, e, [&](IDragHandler& h) { h.OnDrag(e); }, cur);
}

void UiSystem::Up(PointerEventData& e) {
  PointerEventData*& cur = PointerEventData::current_;
  GameObject* hit = Raycast(e.position);
  e.pointerEnter = hit;
  if (GameObject* press = e.pointerPress.get()) {
    // The order is up, click, end drag. A click needs the nearest click handler at the release
    // point to be the press object itself, so a child that handles only the down event keeps its
    // parent from being clicked.
    Execute<IPointerUpHandler>(press, e, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, cur);
    // The click needs the release over the object that took the press.
    if (e.eligibleForClick && hit && FindHandler<IPointerClickHandler>(hit) == press)
      Execute<IPointerClickHandler>(press, e, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }, cur);
  }
  if (e.dragging && e.pointerDrag)
    Execute<IEndDragHandler>(e.pointerDrag.get(), e, [&](IEndDragHandler& h) { h.OnEndDrag(e); }, cur);
  e.dragging = false;
}

// ---- keyboard ----

InputField* UiSystem::focusedField() const {
  // A field that is switched off counts as unfocused, but the reference stays, so it has the focus
  // again if it comes back on.
  InputField* f = focused_.get();
  return f && f->isActiveAndEnabled() ? f : nullptr;
}

void UiSystem::SetFocusedField(InputField* field) {
  focused_ = field;
  Input::SetTextEntry(field != nullptr);
}

void UiSystem::TypeKeys() {
  InputField* f = focusedField();
  // Set afresh each frame, because a focused field can be hidden or destroyed without
  // SetFocusedField being called, and text entry would otherwise stay on.
  Input::SetTextEntry(f != nullptr);
  if (!f) return;
  f->Type(Input::inputString());
  // The focus is asked for again because Type may have ended it.
  if (f->isFocused() && Input::GetKeyDown(KeyCode::Escape)) f->DeactivateInputField();
}

// ---- frame ----

void UiSystem::OnInput() {
  // Touches are tested against rects, so these are brought up to date first.
  Layout();
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began: Pointer(t.fingerId, PointerPhase::Down, t.position); break;
      case TouchPhase::Moved: Pointer(t.fingerId, PointerPhase::Move, t.position); break;
      case TouchPhase::Ended: Pointer(t.fingerId, PointerPhase::Up, t.position); break;
      case TouchPhase::Stationary: break;
    }
  }
  TypeKeys();
}

void UiSystem::OnDraw() {
  // Registered here, once the render system exists; the passes find this system again each frame.
  if (passes_[0] >= 0) return;
  // The world pass lays the canvases out for both: only drawing runs between the two.
  passes_[0] = AddDrawPass(kWorldCanvasPass, [](Graphics& g) {
    if (auto* ui = UiSystem::Get()) ui->DrawCanvases(g, false, true);
  });
  // Passing false for `layOut` relies on the world pass having run earlier in the same frame.
  passes_[1] = AddDrawPass(kScreenCanvasPass, [](Graphics& g) {
    if (auto* ui = UiSystem::Get()) ui->DrawCanvases(g, true, false);
  });
}

}  // namespace engine
