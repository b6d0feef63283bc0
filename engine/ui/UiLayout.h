#pragma once
// Per-frame layout hooks of UI components. The UI system walks every canvas
// top-down before it handles pointers and before it draws: each object's
// rect is refreshed, then LayoutSelf runs on its components, then its
// children are walked, then LayoutAfterChildren runs.
namespace engine {

class IUiLayout {
 public:
  virtual ~IUiLayout() = default;
  virtual void LayoutSelf() {}
  virtual void LayoutAfterChildren() {}
};

}  // namespace engine
