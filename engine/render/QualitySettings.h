#pragma once
// What each quality level of the project draws, authored in
// data/quality.json and chosen by Application::QualityLevel():
//
//   {"levels": [{"name": "Low", "particleEmission": 0.5, "pointLights": false},
//               {"name": "High", "particleEmission": 1, "pointLights": true}]}
//
// `particleEmission` scales every particle system's rate and bursts;
// `pointLights` off leaves only the global 2D lights. Without the file every
// level draws everything; a level above the list uses the last one.
#include <string>

namespace engine {

struct QualityLevel {
  std::string name = "Default";
  float particleEmission = 1;  // 0 to 1
  bool pointLights = true;
};

class QualitySettings {
 public:
  // The level chosen now; the file is read when first asked (and again for a new content directory).
  static const QualityLevel& Current();
  // Reads the file again (tests).
  static void Reset();
};

}  // namespace engine
