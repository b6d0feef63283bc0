// Registration of the physics module and its part of the frame loop.
#include <algorithm>
#include <filesystem>

#include "engine/data/DataCheck.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/RunOptions.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Contact handlers may make a world (an object enabled in a scene without
// one), so the list is walked by index; a world made during the walk waits.
template <typename F>
void ForEachWorld(F fn) {
  const auto& worlds = PhysicsWorld::All();
  const size_t n = worlds.size();
  for (size_t i = 0; i < n && i < worlds.size(); ++i) fn(*worlds[i]);
}

class PhysicsSystem : public EngineSystem {
 public:
  // Interpolated bodies drew a blended pose last frame; game code of this
  // frame sees the physics pose again.
  void OnInput() override {
    ForEachWorld([](PhysicsWorld& w) { w.RestorePhysicsPoses(); });
  }

  void OnFixedStep() override {
    ForEachWorld([](PhysicsWorld& w) { w.Step(Time::fixedDeltaTime); });
    ++steps_;
  }

  // The share of a step that the game time has run past the last one
  // (the frame loop's accumulator, mirrored here).
  void OnAnimate() override {
    float dt = Time::fixedDeltaTime;
    if (Time::timeScale > 0) {
      rest_ += Time::deltaTime - static_cast<float>(steps_) * dt;
      rest_ = std::clamp(rest_, 0.0f, dt);
    }
    steps_ = 0;
    float alpha = dt > 0 ? rest_ / dt : 1;
    ForEachWorld([alpha](PhysicsWorld& w) { w.Interpolate(alpha); });
  }

  void OnSceneLoaded(Scene& scene) override {
    if (scene.kind() != Scene::Kind::Level) return;
    for (Scene* kept : SceneManager::LoadedScenes())
      if (kept->kind() == Scene::Kind::Persistent) PhysicsWorld::Of(scene).Adopt(*kept);
  }

  void OnSceneUnloading(Scene& scene) override {
    if (auto* w = scene.FindExtension<PhysicsWorld>()) w->Shutdown();
  }

 private:
  int steps_ = 0;
  float rest_ = 0;
};

}  // namespace

void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<Rigidbody2D>("Rigidbody2D");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<PolygonCollider2D>("PolygonCollider2D");
  r.Register<EdgeCollider2D>("EdgeCollider2D");

  Physics2D::ResetSettings();
  std::string path = Application::ContentDirectory() + "/physics.json";
  if (std::filesystem::exists(path)) {
    LoadErrors errors;
    if (!Physics2D::LoadSettings(path, errors)) Log::Error("{}", errors.Joined());
  }
  RegisterDataCheck("physics", [](LoadErrors& errors) {
    std::string file = Application::ContentDirectory() + "/physics.json";
    if (std::filesystem::exists(file)) Physics2D::LoadSettings(file, errors);
  });
}

void InstallPhysicsSystems(const RunOptions&) {
  if (!Engine::Get().GetSystem<PhysicsSystem>()) Engine::Get().AddSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace engine
