#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace game::test {

// A fresh folder for the running test, under the system's temporary folder:
// <tmp>/<group>/<process id>/<test name>. One folder per process too, so two
// test runs on one machine never share one. It goes when the test ends.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& group)
      : path_(std::filesystem::temp_directory_path() / group / std::to_string(getpid()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace game::test
