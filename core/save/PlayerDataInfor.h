#pragma once
// The account profile, stored under Key_UserInfor (not per slot). A string
// that holds none is the empty text.
#include <cstdint>
#include <string>

namespace game {

struct PlayerDataInfor {
  std::string Name;
  std::string Age;         // as entered during sign-in
  std::int32_t avatar = 0;
  std::string id;          // a new GUID, fixed at creation
  std::string token;       // never set by the game

  PlayerDataInfor();
  // Leaves id and token empty.
  PlayerDataInfor(std::string n, std::string a, std::int32_t ava);

  template <typename F>
  void Fields(F& f) {
    f("Name", Name);
    f("Age", Age);
    f("avatar", avatar);
    f("id", id);
    f("token", token);
  }
};

}  // namespace game
