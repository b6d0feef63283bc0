#pragma once
// Reads every row that can still be read from a damaged store file.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/StoreFile.h"

namespace engine::store {

struct Salvage {
  StoreRows rows;                 // every row that could be read
  std::vector<std::string> lost;  // keys the key directory names but whose row could not be read
  bool unnamedLoss = false;       // rows were lost that no readable key directory names
};

// Never throws; a file that cannot be opened at all yields nothing, an unnamed loss.
Salvage SalvageRows(const std::filesystem::path& path);

}  // namespace engine::store
