#pragma once
// The device's key-value store: string keys to string values, kept in one
// SQLite file (WAL mode) in the save directory.
//
// One store per process. Changes are held in memory and seen at once by
// every later read; Save commits every pending change in one transaction, so
// a crash or a kill leaves each key with either its old or its new value,
// never a torn one. Pending changes also reach the disk at Close and when the
// process exits normally. Nothing here throws, and nothing here deletes a
// store file:
// - a file that cannot be written (held by another program, a full disk, a
//   read-only file or folder) is kept as it is and read if it can be; the
//   store runs from memory, logs one "cannot save" line, and tries the file
//   again at each save until one succeeds;
// - a damaged file has every readable row copied into a fresh file and is
//   moved aside under a dated name; the log names the keys lost, never a value.
#include <string>

namespace engine {

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.db";

  static void SetString(const std::string& key, const std::string& value);
  // The stored value, or the empty text when the key is absent.
  static std::string GetString(const std::string& key);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits every pending change. False when the commit failed (logged once
  // until a save succeeds again); the changes then stay pending for the next Save.
  static bool Save();

  // The store opens itself in Application::SaveDirectory() on first use and
  // moves with it when it changes; Open pins another directory instead
  // (closing the current store first).
  static void Open(const std::string& directory);
  // Saves what is pending and closes; the next use opens again.
  static void Close();
  static bool IsOpen();
  // The file in use, empty when closed.
  static std::string Path();
};

}  // namespace engine
