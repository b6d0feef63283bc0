/*
 * Keeps the known tags in one list, built on first use and shared by lookup and addition; empty
 * and already known names are dropped.
 */
#include "engine/scene/Tags.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> names{"Untagged", "MainCamera"};
  return names;
}
}  // namespace

bool Tags::IsKnown(const std::string& tag) {
  const auto& n = List();
  return std::find(n.begin(), n.end(), tag) != n.end();
}

void Tags::Add(std::string tag) {
  if (!tag.empty() && !IsKnown(tag)) List().push_back(std::move(tag));
}

const std::vector<std::string>& Tags::Names() { return List(); }

}  // namespace engine
