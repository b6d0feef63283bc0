#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/data/DataCheck.h"
#include "engine/runtime/Application.h"

namespace engine::test {

// Writes a small content folder at `root` (path in the folder -> text) and
// makes it the game's content, for the data check's cases.
inline void UseContentFolder(const std::string& root, const std::map<std::string, std::string>& files) {
  for (const auto& [path, text] : files) {
    const std::filesystem::path file = std::filesystem::path(root) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  Application::SetContentDirectory(root);
}

// Checks the content in use: no error when `fault` is empty, otherwise
// exactly one, holding `fault`.
inline void ExpectOneFaultOrNone(const std::string& fault) {
  LoadErrors errors;
  const int n = CheckAllData(errors);
  if (fault.empty()) {
    EXPECT_EQ(n, 0) << errors.Joined();
  } else {
    ASSERT_EQ(n, 1) << errors.Joined();
    EXPECT_NE(errors.list[0].find(fault), std::string::npos) << errors.list[0];
  }
}

}  // namespace engine::test
