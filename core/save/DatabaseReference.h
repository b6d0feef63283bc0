#pragma once
// What the save store needs of the cloud database: setting raw JSON at a
// path without waiting for it. The cloud module provides the root.
#include <string>

namespace game {

class DatabaseReference {
 public:
  virtual ~DatabaseReference() = default;
  // Starts the write and returns at once; its outcome is never reported.
  virtual void SetRawJsonValueAsync(const std::string& path, const std::string& json) = 0;
};

}  // namespace game
