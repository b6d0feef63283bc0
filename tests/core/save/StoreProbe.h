#pragma once
// Looks at what the device store has committed to its file, through a
// second connection, as a restarted game would find it.
#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/store/Preferences.h"

namespace game::test {

inline std::optional<std::string> CommittedValue(const std::string& key) {
  std::optional<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(engine::Preferences::Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace game::test
