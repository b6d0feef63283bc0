#pragma once
// A second connection to a store file, holding it as another program would:
// exclusively (nothing can even be read), or in a write of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace engine::test {

class StoreHolder {
 public:
  enum class Hold { Exclusive, Writing };
  StoreHolder(const std::filesystem::path& file, Hold hold) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (hold == Hold::Exclusive) Exec("PRAGMA locking_mode=EXCLUSIVE");
    Exec(hold == Hold::Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
  }
  ~StoreHolder() { Release(); }
  StoreHolder(const StoreHolder&) = delete;
  StoreHolder& operator=(const StoreHolder&) = delete;
  void Release() {
    if (db_ == nullptr) return;
    Exec("COMMIT");
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  sqlite3* db_ = nullptr;
};

}  // namespace engine::test
