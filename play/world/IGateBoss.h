#pragma once
// What the boss gate asks of the boss it stages. The boss base implements
// it; the gate finds it on its `boss` object and enables the boss's
// behaviour once the fade back from black has ended.
namespace game {

class Gate;

class IGateBoss {
 public:
  virtual ~IGateBoss() = default;
  // The gate writes itself into the boss when the scene starts.
  virtual void SetGate(Gate* g) = 0;
  // Puts the boss on its arena floor once the gate has placed it.
  virtual void SetPositionDefault() = 0;
};

}  // namespace game
