#pragma once
// An in-game panel of the meta layer, as the on-screen controls see it: the
// close-all asks each kind, in its own order, to close if it is open. The
// panels live in the layer above this one, so the controls find them through
// this at their start.
namespace game {

class IInGamePanel {
 public:
  enum class Kind { Inventory, Missions };

  virtual ~IInGamePanel() = default;
  virtual Kind PanelKind() const = 0;
  // Closes the panel when it is shown; nothing otherwise.
  virtual void OffPanel() = 0;
};

}  // namespace game
