/*
 * Owns the drawing backend and runs each frame through it. A frame updates the camera brains,
 * clears, runs the early draw passes, draws each camera's renderers in sorted order with the
 * lights multiplied over them, runs the late passes and presents. Lighting splits the frame into
 * boxes around the point lights, which get a light map, and the remainder, which is multiplied by
 * the ambient colour alone. The backend is picked once, in the constructor, and falls back to a
 * null one, so the rest of the code can use it without checking.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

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
  // Install is called on the concrete type, before the pointer is converted to the base class.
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
      // A window's picture is copied before it is presented, and only when a screenshot was asked
      // for; offscreen runs are read back when saving.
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
  // Reached in headless runs and also after a failed open: Quit has been asked for, but graphics()
  // must still have something to return.
  if (!graphics_) graphics_ = Installed(std::make_unique<NullGraphics>(w, h));
}

RenderSystem::~RenderSystem() {
  // Must come first, as saving the screenshot reads from the backend. If it was already done, the
  // flag makes this call do nothing.
  OnShutdown();
  detail::ClearDrawPasses();
  ClearMaskCache();
  graphics_.reset();
  // A newer system may have taken over the pointer, so it is cleared only if it is still this one.
  if (instance == this) instance = nullptr;
}

RenderSystem* RenderSystem::Get() { return instance; }

// Particles are stepped here and not while drawing, so the number of cameras does not change their
// speed.
void RenderSystem::OnAnimate() { ParticleSystem::SimulateAll(Time::deltaTime); }

void RenderSystem::OnDraw() { DrawFrame(); }

void RenderSystem::OnShutdown() {
  // The runner's last engine reset writes the --screenshot file, once.
  if (screenshot_.empty() || screenshotDone_ || !ok_ || framesDrawn_ == 0) return;
  // Set before saving, so a failed write is not tried again.
  screenshotDone_ = true;
  SaveScreenshot(screenshot_);
}

void RenderSystem::DrawFrame() {
  // Runs before any camera is read, so this frame is drawn with the updated positions.
  CameraBrain::UpdateAll(Time::deltaTime);
  Graphics& g = *graphics_;
  std::vector<Camera*> cameras = Camera::allCameras();
  Color clear = Color::black();
  // The first camera's background is the frame's clear colour; with no camera, or one that does
  // not clear to a colour, it is black.
  if (!cameras.empty() && cameras.front()->clearFlags == CameraClearFlags::SolidColor)
    clear = cameras.front()->backgroundColor;
  g.BeginFrame(clear);
  detail::RunDrawPasses(g, false);
  // The null backend shows nothing: the world is not walked at all (the passes still run: the UI lays out there).
  const bool drawsWorld = std::string_view(g.backendName()) != "null";
  for (size_t i = 0; drawsWorld && i < cameras.size(); ++i) {
    // The first camera was served by BeginFrame. A later one that clears to a colour wipes what
    // earlier cameras drew; otherwise it draws over them.
    if (i > 0 && cameras[i]->clearFlags == CameraClearFlags::SolidColor) g.Clear(cameras[i]->backgroundColor);
    DrawCamera(*cameras[i]);
  }
  detail::RunDrawPasses(g, true);
  // Has to precede Present, after which the window's picture may no longer be readable.
  if (keepFrame_) g.ReadPixels(lastFrame_);
  g.Present();
  ++framesDrawn_;
}

// Collects the renderers this camera sees, sorts them if anything changed, draws them and then
// applies the lights. The list is rebuilt on every call, so a renderer that was disabled or
// changed its layer, order or z makes the comparison fail and the old order is not used.
void RenderSystem::DrawCamera(const Camera& camera) {
  items_.clear();
  for (Renderer* r : Renderer::All()) {
    GameObject* go = r->gameObject();
    float z = r->transform()->position().z;
    // This is the object's layer, matched against the camera, not the sorting layer used below.
    if (!camera.SeesLayer(go->layer) || !camera.InClipRange(z)) continue;
    items_.push_back({SortingLayers::IndexOf(r->sortingLayer), r->sortingOrder, z, r->GetInstanceID(), r});
  }
  // One cached order is kept, so with several cameras drawn in turn each of them sorts again.
  if (sortedFor_ != &camera || items_ != lastItems_) {
    lastItems_ = items_;
    sorted_ = items_;
    sortedFor_ = &camera;
    // Back to front; every key is total, so the order never depends on the list's order.
    std::sort(sorted_.begin(), sorted_.end(), [](const DrawItem& a, const DrawItem& b) {
      // Sorting layer first, then order within it, then the larger z first, and the instance id to
      // settle ties. An unknown sorting layer has index -1 and is drawn before all others.
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.id < b.id;
    });
  }
  RenderContext context(*graphics_, camera);
  // Lights come after every renderer because they multiply the pixels already in the frame.
  for (const DrawItem& it : sorted_) it.renderer->Draw(context);
  DrawLights(context);
}

namespace {

// The whole pixels a drawing within [x0, x1] x [y0, y1] may touch, with a pixel to spare.
IntRect PixelBox(float x0, float y0, float x1, float y1) {
  const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  // From 2.3 to 5.6 the box starts at 1 and is 6 + 2 - 1 = 7 wide, so it covers pixels 1 to 7.
  return IntRect{l, t, static_cast<int>(std::ceil(x1)) + 2 - l, static_cast<int>(std::ceil(y1)) + 2 - t};
}

bool Overlap(const IntRect& a, const IntRect& b) {
  // The comparisons are strict: boxes that merely share an edge have no pixel in common and stay
  // separate.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  const int r = std::min(a.x + a.w, b.x + b.w), bt = std::min(a.y + a.h, b.y + b.h);
  return r > l && bt > t ? IntRect{l, t, r - l, bt - t} : IntRect{};
}

// The boxes cut to `frame`, those that overlap merged into their common box until none overlaps another.
std::vector<IntRect> DisjointBoxes(std::vector<IntRect> boxes, const IntRect& frame) {
  std::vector<IntRect> out;
  for (const IntRect& b : boxes) {
    IntRect merged = Intersect(b, frame);
    // A light wholly outside the frame ends here.
    if (merged.w <= 0) continue;
    for (size_t i = 0; i < out.size();) {
      if (!Overlap(out[i], merged)) {
        ++i;
        continue;
      }
      const int l = std::min(out[i].x, merged.x), t = std::min(out[i].y, merged.y);
      const int r = std::max(out[i].x + out[i].w, merged.x + merged.w);
      const int bt = std::max(out[i].y + out[i].h, merged.y + merged.h);
      merged = IntRect{l, t, r - l, bt - t};
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
      // With 20-30 and 0-10 stored, a new box 8-22 first absorbs 20-30 and becomes 8-30, then 0-10
      // and becomes 0-30. Each merge removes a stored box, so the loop ends.
      i = 0;  // the grown box may now meet one passed already
    }
    out.push_back(merged);
  }
  return out;
}

// The parts of the frame no box covers, as bands of rects (the boxes overlap none other).
std::vector<IntRect> Uncovered(const std::vector<IntRect>& boxes, int width, int height) {
  // Cutting at every top and bottom edge leaves no box edge inside a band, so a box spans a band
  // fully or misses it. In a 100 x 100 frame, the box at (20, 30) sized 40 x 10 gives the bands
  // 0-30, 30-40 and 40-100; the middle one yields x 0-20 and 60-100. The boxes must already be cut
  // to the frame.
  std::vector<int> ys{0, height};
  for (const IntRect& b : boxes) ys.insert(ys.end(), {b.y, b.y + b.h});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<IntRect> out;
  std::vector<std::pair<int, int>> spans;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const int y0 = ys[k], y1 = ys[k + 1];
    spans.clear();
    for (const IntRect& b : boxes)
      if (b.y <= y0 && b.y + b.h >= y1) spans.emplace_back(b.x, b.x + b.w);
    std::sort(spans.begin(), spans.end());
    int x = 0;
    for (auto [l, r] : spans) {
      if (l > x) out.push_back(IntRect{x, y0, l - x, y1 - y0});
      x = std::max(x, r);
    }
    if (x < width) out.push_back(IntRect{x, y0, width - x, y1 - y0});
  }
  return out;
}

}  // namespace

// Multiplies the drawn view by the sum of its lights. Each pixel has to be multiplied once: either
// by a plain ambient rect or through the light map layer, which is why the boxes and the uncovered
// rects must not overlap.
void RenderSystem::DrawLights(const RenderContext& context) {
  std::vector<Light2D*> lights = Light2D::All();
  // A scene without lights is left at full brightness, not darkened.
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
  const auto shines = [pointLights](const Light2D* l) {
    return pointLights && l->lightType == Light2DType::Point && l->pointLightOuterRadius > 0;
  };
  // Only the point lights' boxes need a light map; the rest of the frame takes the ambient alone.
  std::vector<IntRect> lit;
  for (Light2D* l : lights)
    if (shines(l)) {
      const Vector2 c = context.ToFrame(l->transform()->position());
      const float ro = l->pointLightOuterRadius * context.pixelsPerUnit();
      lit.push_back(PixelBox(c.x - ro, c.y - ro, c.x + ro, c.y + ro));
    }
  // Merging keeps overlapping lights in one box, where their light adds up in the same layer.
  lit = DisjointBoxes(std::move(lit), IntRect{0, 0, g.width(), g.height()});
  for (const IntRect& r : Uncovered(lit, g.width(), g.height()))
    g.FillRect(RectF{float(r.x), float(r.y), float(r.w), float(r.h)}, ambient, BlendMode::Multiply);
  if (lit.empty()) return;
  // The layer starts at the ambient colour, so its edges match the rects filled above.
  g.BeginLayer(ambient, lit);
  const int segments = 48;
  std::vector<Vertex> verts;
  std::vector<int> idx;
  for (Light2D* l : lights) {
    if (!shines(l)) continue;
    verts.clear();
    idx.clear();
    Vector2 c = context.ToFrame(l->transform()->position());
    float ro = l->pointLightOuterRadius * context.pixelsPerUnit();
    // The clamp keeps the inner ring within the outer one; shines has already ensured that the
    // outer radius is positive.
    float ri = std::clamp(l->pointLightInnerRadius, 0.0f, l->pointLightOuterRadius) * context.pixelsPerUnit();
    // Within this loop `lit` is the light's colour and hides the list of boxes.
    Color lit{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    Color none{0, 0, 0, 1};
    verts.push_back({c, lit, {}});
    for (int k = 0; k < segments; ++k) {
      float a = 2 * Mathf::PI * k / segments;
      Vector2 d{std::cos(a), std::sin(a)};
      // Full colour from the centre to the inner ring, then a linear fall to black at the outer
      // ring. Black adds nothing, so the light fades into the ambient.
      verts.push_back({c + d * ri, lit, {}});
      verts.push_back({c + d * ro, none, {}});
    }
    for (int k = 0; k < segments; ++k) {
      // Vertex 0 is the centre, and step k has its inner vertex at 1 + 2k and its outer one right
      // after. Step 0 uses 1, 2, 3 and 4; step 47 wraps round to 1 and 2. Each step adds one
      // triangle of the disc and two of the ring.
      int i0 = 1 + 2 * k, o0 = i0 + 1, i1 = 1 + 2 * ((k + 1) % segments), o1 = i1 + 1;
      idx.insert(idx.end(), {0, i0, i1, i0, o0, i1, i1, o0, o1});
    }
    g.DrawTriangles(nullptr, verts, idx, BlendMode::Additive);
  }
  g.EndLayer(BlendMode::Multiply);
}

// Prefers the copy taken before the last Present and otherwise asks the backend for its pixels.
// Returns false, with the reason logged, when there is no picture or the file cannot be written.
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
  // Drops the cached layer names, including any set by SetNames; the file is read at the next
  // lookup.
  SortingLayers::Reload();
  // Sprites drawn in the world are tiles, characters and props: none may be one flat colour.
  RegisterObjectCheck("flat world sprites", [](const GameObject& go, const std::string& file, LoadErrors& errors) {
    // Looks at the object's own sprite renderers and skips those without a sprite.
    for (const SpriteRenderer* r : go.GetComponents<SpriteRenderer>())
      if (const Sprite* s = r->sprite.get())
        if (std::string fault = FlatColourFault(*s); !fault.empty())
          errors.Add(file + ": " + go.Path() + ".SpriteRenderer.sprite: " + fault);
  });
  // The game palette reads, so the sprites naming its colours can.
  RegisterDataCheck("game palette", [](LoadErrors& errors) {
    // Only the error matters here; the palette itself is not used.
    const NamedColours* named = nullptr;
    std::string error;
    if (!LoadGamePalette(named, error)) errors.Add(error);
  });
}

void InstallRenderSystems(const RunOptions& options) {
  // A second call keeps the existing system and ignores its options.
  if (Engine::Get().GetSystem<RenderSystem>()) return;
  Engine::Get().AddSystem(std::make_unique<RenderSystem>(options));
}

}  // namespace engine
