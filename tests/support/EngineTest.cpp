#include "tests/support/EngineTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/EngineModules.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"

namespace engine::test {

void EngineTest::SetUp() {
  Engine::Get().Reset();
  Assets::Clear();
  Application::SetContentDirectory(GAME_DATA_DIR);
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::FixUtc(std::nullopt);
  Application::SetDeviceUniqueIdentifier("test-device");
  auto info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  // One folder per process too: two test runs on one machine (two checkouts,
  // say) never share a store.
  saveDir = (std::filesystem::temp_directory_path() / "game-tests" / std::to_string(getpid()) / name).string();
  std::filesystem::remove_all(saveDir);
  std::filesystem::create_directories(saveDir);
  Application::SetSaveDirectory(saveDir);
  Random::InitState(1);
  RegisterEngineTypes();
  options.video = VideoMode::Headless;
  InstallEngineSystems(options);
}

void EngineTest::TearDown() {
  Engine::Get().Reset();
  Assets::Clear();
  std::error_code ignored;
  std::filesystem::remove_all(saveDir, ignored);
}

std::vector<std::string> EngineTest::SceneLoadErrors(const std::string& json) {
  LogCapture cap;
  EXPECT_EQ(LoadSceneJson(json, "Bad"), nullptr);
  std::vector<std::string> out;
  for (auto& l : cap.Lines())
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

Scene* EngineTest::LoadSceneJson(const std::string& json, const std::string& name) {
  std::string path = saveDir + "/" + name + ".scene.json";
  {
    std::ofstream out(path);
    out << json;
  }
  if (!SceneManager::LoadSceneFromFile(path, name)) return nullptr;
  return SceneManager::GetActiveScene();
}

Scene* EngineTest::LoadFixtureScene(const std::string& relativePath) {
  std::string path = relativePath.starts_with("/") ? relativePath : FixturePath(relativePath);
  if (!SceneManager::LoadSceneFromFile(path)) return nullptr;
  return SceneManager::GetActiveScene();
}

void EngineTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Engine::Get().Frame(dt);
}

void EngineTest::StepSeconds(float seconds, float dt) {
  int frames = static_cast<int>(seconds / dt + 0.5f);
  Step(frames, dt);
}

std::string EngineTest::FixturePath(const std::string& relative) { return std::string(GAME_FIXTURE_DIR) + "/" + relative; }
std::string EngineTest::DataPath(const std::string& relative) { return std::string(GAME_DATA_DIR) + "/" + relative; }

}  // namespace engine::test
