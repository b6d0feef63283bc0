#include "engine/store/StoreSalvage.h"

#include <set>

namespace engine::store {
namespace {

// A scan stops at the first unreadable page, so each list is read from both
// ends; a key between two bad pages is still found through its own lookup.
Salvage ReadWhatCanBeRead(const StoreFile& file) {
  Salvage out;
  const bool tableWhole = file.ScanRows(false, out.rows) || file.ScanRows(true, out.rows);
  if (tableWhole) return out;
  std::set<std::string> keys;
  const bool directoryWhole = file.ScanKeys(false, keys) || file.ScanKeys(true, keys);
  out.unnamedLoss = !directoryWhole;
  for (const std::string& key : keys) {
    if (out.rows.count(key) != 0) continue;
    try {
      if (auto value = file.Find(key)) {
        out.rows.emplace(key, std::move(*value));
        continue;
      }
    } catch (const StoreError&) {
    }
    out.lost.push_back(key);
  }
  return out;
}

}  // namespace

Salvage SalvageRows(const std::filesystem::path& path) {
  for (StoreFile::Mode mode : {StoreFile::Mode::Read, StoreFile::Mode::ReadFrozen}) {
    try {
      return ReadWhatCanBeRead(StoreFile(path, mode, 0, StoreFile::Check::None));
    } catch (const StoreError&) {
    }
  }
  Salvage nothing;
  nothing.unnamedLoss = true;
  return nothing;
}

}  // namespace engine::store
