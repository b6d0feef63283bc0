#pragma once
// The device record of the one-device check; kept in the cloud only, under
// Key_UserIP.
#include <string>

namespace game {

struct UserIP {
  std::string ip;  // the device's unique identifier

  UserIP() = default;
  explicit UserIP(std::string value) : ip(std::move(value)) {}

  template <typename F>
  void Fields(F& f) {
    f("ip", ip);
  }
};

}  // namespace game
