#pragma once
// One string table in one locale: entry keys to texts, read from
// data/locale/<Table>.<locale>.json, a flat JSON object:
//
//   {"Finish": "Finished", "UnFinish": "Not finished"}
//
// Every value must be a string and every key unique (a repeated key is an
// error, not a silent overwrite).
#include <map>
#include <optional>
#include <string>

#include "engine/data/FieldSet.h"

namespace engine {

class StringTable {
 public:
  std::string name;    // "Table"
  std::string locale;  // "en"
  std::map<std::string, std::string> entries;

  // Parses a table's text; errors name `file`, the table and the entry.
  static std::optional<StringTable> Parse(const std::string& text, const std::string& file, std::string name,
                                          std::string locale, LoadErrors& errors);
  const std::string* Find(const std::string& entry) const;
};

}  // namespace engine
