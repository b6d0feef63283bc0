#pragma once
// The mission hook of a collectable or a boss: reports what it counts for.
namespace game {

class IDuty {
 public:
  virtual ~IDuty() = default;
  virtual void Execute() = 0;
};

}  // namespace game
