#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/data/DataCheck.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialMask.h"
#include "engine/render/NullGraphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlGraphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace detail {
void RunDrawPasses(Graphics& g, bool afterWorld);
void ClearDrawPasses();
}  // namespace detail

namespace {
RenderSystem* instance = nullptr;

template <typename G>
std::unique_ptr<Graphics> Installed(std::unique_ptr<G> g) {
  g->Install();
  return g;
}
}  // namespace

RenderSystem::RenderSystem(const RunOptions& options) : screenshot_(options.screenshot) {
  instance = this;
  std::string error;
  const int w = std::max(options.width, 1), h = std::max(options.height, 1);
  if (options.video == VideoMode::Window) {
    if (auto g = SdlGraphics::OpenWindow(w, h, "Game", error)) {
      graphics_ = Installed(std::move(g));
      keepFrame_ = !screenshot_.empty();
    } else {
      Log::Error("Cannot open the game window: {}. Run with --offscreen to draw into memory "
                 "(add --screenshot FILE to keep the last frame) or with --headless to run without drawing.",
                 error);
      ok_ = false;
      Application::Quit();
    }
  } else if (options.video == VideoMode::Offscreen) {
    if (auto g = SdlGraphics::OpenOffscreen(w, h, error)) {
      graphics_ = Installed(std::move(g));
    } else {
      Log::Error("Cannot draw offscreen: {}", error);
      ok_ = false;
      Application::Quit();
    }
  }
  if (!graphics_) graphics_ = Installed(std::make_unique<NullGraphics>(w, h));
}

RenderSystem::~RenderSystem() {
  OnShutdown();
  detail::ClearDrawPasses();
  ClearMaskCache();
  graphics_.reset();
  if (instance == this) instance = nullptr;
}

RenderSystem* RenderSystem::Get() { return instance; }

void RenderSystem::OnAnimate() { ParticleSystem::SimulateAll(Time::deltaTime); }

void RenderSystem::OnDraw() { DrawFrame(); }

void RenderSystem::OnShutdown() {
  // The runner's last engine reset writes the --screenshot file, once.
  if (screenshot_.empty() || screenshotDone_ || !ok_ || framesDrawn_ == 0) return;
  screenshotDone_ = true;
  SaveScreenshot(screenshot_);
}

void RenderSystem::DrawFrame() {
  CameraBrain::UpdateAll(Time::deltaTime);
  Graphics& g = *graphics_;
  std::vector<Camera*> cameras = Camera::allCameras();
  Color clear = Color::black();
  if (!cameras.empty() && cameras.front()->clearFlags == CameraClearFlags::SolidColor)
    clear = cameras.front()->backgroundColor;
  g.BeginFrame(clear);
  detail::RunDrawPasses(g, false);
  // The null backend shows nothing: the world is not walked at all (the passes still run: the UI lays out there).
  const bool drawsWorld = std::string_view(g.backendName()) != "null";
  for (size_t i = 0; drawsWorld && i < cameras.size(); ++i) {
    if (i > 0 && cameras[i]->clearFlags == CameraClearFlags::SolidColor) g.Clear(cameras[i]->backgroundColor);
    DrawCamera(*cameras[i]);
  }
  detail::RunDrawPasses(g, true);
  if (keepFrame_) g.ReadPixels(lastFrame_);
  g.Present();
  ++framesDrawn_;
}

void RenderSystem::DrawCamera(const Camera& camera) {
  items_.clear();
  for (Renderer* r : Renderer::All()) {
    GameObject* go = r->gameObject();
    float z = r->transform()->position().z;
    if (!camera.SeesLayer(go->layer) || !camera.InClipRange(z)) continue;
    items_.push_back({SortingLayers::IndexOf(r->sortingLayer), r->sortingOrder, z, r->GetInstanceID(), r});
  }
  if (sortedFor_ != &camera || items_ != lastItems_) {
    lastItems_ = items_;
    sorted_ = items_;
    sortedFor_ = &camera;
    // Back to front; every key is total, so the order never depends on the list's order.
    std::sort(sorted_.begin(), sorted_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.id < b.id;
    });
  }
  RenderContext context(*graphics_, camera);
  for (const DrawItem& it : sorted_) it.renderer->Draw(context);
  DrawLights(context);
}

void RenderSystem::DrawLights(const RenderContext& context) {
  std::vector<Light2D*> lights = Light2D::All();
  if (lights.empty()) return;
  // The light map: the global lights everywhere, each point light added on top, then multiplied in.
  Color ambient{0, 0, 0, 1};
  for (Light2D* l : lights)
    if (l->lightType == Light2DType::Global) {
      ambient.r += l->color.r * l->intensity;
      ambient.g += l->color.g * l->intensity;
      ambient.b += l->color.b * l->intensity;
    }
  Graphics& g = *graphics_;
  const bool pointLights = QualitySettings::Current().pointLights;
  g.BeginLayer(ambient);
  const int segments = 48;
  std::vector<Vertex> verts;
  std::vector<int> idx;
  for (Light2D* l : lights) {
    if (l->lightType != Light2DType::Point || l->pointLightOuterRadius <= 0 || !pointLights) continue;
    verts.clear();
    idx.clear();
    Vector2 c = context.ToFrame(l->transform()->position());
    float ro = l->pointLightOuterRadius * context.pixelsPerUnit();
    float ri = std::clamp(l->pointLightInnerRadius, 0.0f, l->pointLightOuterRadius) * context.pixelsPerUnit();
    Color lit{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    Color none{0, 0, 0, 1};
    verts.push_back({c, lit, {}});
    for (int k = 0; k < segments; ++k) {
      float a = 2 * Mathf::PI * k / segments;
      Vector2 d{std::cos(a), std::sin(a)};
      verts.push_back({c + d * ri, lit, {}});
      verts.push_back({c + d * ro, none, {}});
    }
    for (int k = 0; k < segments; ++k) {
      int i0 = 1 + 2 * k, o0 = i0 + 1, i1 = 1 + 2 * ((k + 1) % segments), o1 = i1 + 1;
      idx.insert(idx.end(), {0, i0, i1, i0, o0, i1, i1, o0, o1});
    }
    g.DrawTriangles(nullptr, verts, idx, BlendMode::Additive);
  }
  g.EndLayer(BlendMode::Multiply);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  Image image;
  if (keepFrame_ && !lastFrame_.empty()) {
    image = lastFrame_;
  } else if (!graphics_->ReadPixels(image)) {
    Log::Error("Screenshot {}: the {} backend keeps no picture; run with --offscreen", path,
               graphics_->backendName());
    return false;
  }
  std::string error;
  if (!image.SavePng(path, error)) {
    Log::Error("Screenshot: {}", error);
    return false;
  }
  Log::Info("Screenshot written to {}", path);
  return true;
}

// ---- module hooks ----

void RegisterRenderTypes() {
  auto& types = TypeRegistry::Instance();
  types.Register<SpriteRenderer>("SpriteRenderer");
  types.Register<Camera>("Camera");
  types.Register<VirtualCamera>("VirtualCamera");
  types.Register<CameraBrain>("CameraBrain");
  types.Register<ParticleSystem>("ParticleSystem");
  types.Register<Light2D>("Light2D");
  types.Register<LineRenderer>("LineRenderer");
  types.Register<SpriteShapeController>("SpriteShapeController");
  Assets::RegisterLoader<Sprite>([](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
    return LoadSpriteFile(name, error);
  });
  Assets::RegisterLoader<Material>([](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
    return LoadMaterialFile(name, error);
  });
  SortingLayers::Reload();
  // Sprites drawn in the world are tiles, characters and props: none may be one flat colour.
  RegisterObjectCheck("flat world sprites", [](const GameObject& go, const std::string& file, LoadErrors& errors) {
    for (const SpriteRenderer* r : go.GetComponents<SpriteRenderer>())
      if (const Sprite* s = r->sprite.get())
        if (std::string fault = FlatColourFault(*s); !fault.empty())
          errors.Add(file + ": " + go.Path() + ".SpriteRenderer.sprite: " + fault);
  });
  // The game palette reads, so the sprites naming its colours can.
  RegisterDataCheck("game palette", [](LoadErrors& errors) {
    const NamedColours* named = nullptr;
    std::string error;
    if (!LoadGamePalette(named, error)) errors.Add(error);
  });
}

void InstallRenderSystems(const RunOptions& options) {
  if (Engine::Get().GetSystem<RenderSystem>()) return;
  Engine::Get().AddSystem(std::make_unique<RenderSystem>(options));
}

}  // namespace engine
