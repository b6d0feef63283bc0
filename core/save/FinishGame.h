#pragma once
// The best finish, source of the leaderboard; stored under
// Key_TimeFinishGame (not per slot).
#include <cstdint>
#include <string>

namespace game {

struct FinishGame {
  static constexpr std::int64_t kMaxTime = 356400;
  static constexpr std::int64_t kLeaderBoardBase = 356405;

  bool finish = false;
  std::int64_t numberLeaderBoard = -1;  // kLeaderBoardBase minus time
  std::string name;                     // the profile name at the time of the finish
  std::int64_t time = kMaxTime;         // play seconds of the best finish

  void Save(std::int64_t t, const std::string& n);

  template <typename F>
  void Fields(F& f) {
    f("finish", finish);
    f("numberLeaderBoard", numberLeaderBoard);
    f("name", name);
    f("time", time);
  }
};

}  // namespace game
