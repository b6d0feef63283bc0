#pragma once
// The frame's drawing: owns the backend chosen by the run options (a window,
// offscreen memory or nothing), steps particle systems, moves rendering
// cameras to their virtual cameras and draws every frame: passes before the
// world, each camera's view of the world (renderers in sorting order, then
// the lights), passes after the world, then presents.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunOptions.h"

namespace engine {

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(const RunOptions& options);
  ~RenderSystem() override;

  static RenderSystem* Get();
  Graphics& graphics() { return *graphics_; }
  // False when the window could not be opened (the run should stop).
  bool ok() const { return ok_; }

  void OnAnimate() override;
  void OnDraw() override;
  void OnShutdown() override;  // writes the run's --screenshot file

  // Draws one frame now (OnDraw does this).
  void DrawFrame();
  bool SaveScreenshot(const std::string& path);

 private:
  void DrawCamera(const class Camera& camera);
  void DrawLights(const class RenderContext& context);
  struct DrawItem {
    int layer, order;
    float z;
    int id;
    class Renderer* renderer;
    bool operator==(const DrawItem&) const = default;
  };
  // This frame's visible renderers in list order, and last frame's in list
  // and in drawing order: an unchanged scene is not sorted again.
  std::vector<DrawItem> items_, lastItems_, sorted_;
  const class Camera* sortedFor_ = nullptr;
  std::unique_ptr<Graphics> graphics_;
  std::string screenshot_;
  bool keepFrame_ = false;  // window runs with --screenshot copy each frame before presenting
  Image lastFrame_;
  bool ok_ = true;
  bool screenshotDone_ = false;
  int64_t framesDrawn_ = 0;
};

// Module hooks (engine/EngineModules.cpp calls them).
void RegisterRenderTypes();
void InstallRenderSystems(const RunOptions& options);

}  // namespace engine
