#pragma once
// Headless test fixture: a clean engine with every engine module's types and
// systems (null video and audio), a fixed clock of 1/60 s, a seed, and
// helpers to load a small scene and step frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds and activates a scene from JSON text ({"objects": [...]}).
  Scene* LoadSceneJson(const std::string& json, const std::string& name = "Test");
  // Loads a scene that must fail to load; the error lines it logged.
  std::vector<std::string> SceneLoadErrors(const std::string& json);
  // Loads a scene file of tests/fixtures (a path relative to it) or an absolute path.
  Scene* LoadFixtureScene(const std::string& relativePath);
  // Runs frames of 1/60 s real time each (or `dt`).
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

  static std::string FixturePath(const std::string& relative);
  static std::string DataPath(const std::string& relative);

  RunOptions options;  // set before SetUp by derived fixtures when needed
  std::string saveDir;  // a fresh temporary directory per test
};

}  // namespace engine::test
