/*
 * Answers which quality level applies now from a cached table of levels. The table is filled from
 * quality.json on the first request and again when the content directory changes. A missing or
 * malformed file leaves it empty, and a built-in level that draws everything stands in.
 */
#include "engine/render/QualitySettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

struct Table {
  std::string contentDir;
  bool read = false;
  std::vector<QualityLevel> levels;
};

Table& T() {
  static Table t;
  return t;
}

std::vector<QualityLevel> ReadLevels(const std::string& file) {
  std::ifstream in(file);
  if (!in) return {};  // no file: every level draws everything
  std::vector<QualityLevel> levels;
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    for (const auto& l : j.at("levels")) {
      QualityLevel level;
      // A key left out keeps the struct's default; a missing "levels" key or a wrong type throws
      // and drops the whole list.
      level.name = l.value("name", level.name);
      level.particleEmission = std::clamp(l.value("particleEmission", level.particleEmission), 0.0f, 1.0f);
      level.pointLights = l.value("pointLights", level.pointLights);
      levels.push_back(level);
    }
  } catch (const std::exception& e) {
    Log::Error("{}: {}; every quality level draws everything", file, e.what());
    return {};
  }
  return levels;
}

}  // namespace

const QualityLevel& QualitySettings::Current() {
  static const QualityLevel kEverything;
  Table& t = T();
  if (!t.read || t.contentDir != Application::ContentDirectory()) {
    t.contentDir = Application::ContentDirectory();
    t.levels = ReadLevels(t.contentDir + "/quality.json");
    // Set even when reading failed, so a bad file is not read and logged again on every call.
    t.read = true;
  }
  if (t.levels.empty()) return kEverything;
  // With two levels, a setting of 5 gives index 1 and -1 gives 0.
  const int i = std::clamp(Application::QualityLevel(), 0, static_cast<int>(t.levels.size()) - 1);
  return t.levels[i];
}

// References that Current returned into the old list are invalid after this.
void QualitySettings::Reset() { T() = Table{}; }

}  // namespace engine
