#pragma once
// A reference to one entry of a string table, authored as
// {"table": "Table", "entry": "Finish"}.
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {

struct LocalizedString {
  std::string table;
  std::string entry;

  LocalizedString() = default;
  LocalizedString(std::string t, std::string e) : table(std::move(t)), entry(std::move(e)) {}

  bool IsEmpty() const { return table.empty() || entry.empty(); }
  // The text in the selected locale (the entry's key when it has none).
  std::string GetLocalizedString() const;
  void SetReference(std::string t, std::string e) {
    table = std::move(t);
    entry = std::move(e);
  }
  bool operator==(const LocalizedString&) const = default;

  void Fields(FieldSet& f) {
    f("table", table);
    f("entry", entry);
  }
};

}  // namespace engine
