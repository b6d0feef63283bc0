#pragma once
#include <string>

namespace engine {

// One language of the game: its code ("en", the tables' file suffix) and its own name.
struct Locale {
  std::string code;
  std::string name;
};

}  // namespace engine
