#pragma once
// The object tags authored data may name. The engine knows "Untagged" and
// "MainCamera"; the game adds its own at start-up. A check of authored data
// asks here whether a tag exists.
#include <string>
#include <vector>

namespace engine {

class Tags {
 public:
  static bool IsKnown(const std::string& tag);
  static void Add(std::string tag);  // a name added twice is kept once
  static const std::vector<std::string>& Names();
};

}  // namespace engine
