#pragma once
// The mark of an enemy that is never remembered: a cave boss's minion carries
// it through its link component. An enemy whose object carries it neither
// looks itself up in the stone record at start-up nor writes its death there.
namespace game {

class DestroyObject {
 public:
  virtual ~DestroyObject() = default;
};

}  // namespace game
