// 5,000 sprites drawn offscreen per frame by the render system, against a
// loop of plain SDL texture copies of the same sprites on the same renderer;
// and a level's 300 x 40 tile layer: its load (colliders built) and a frame
// of it at the game's camera, against plain copies of the cells in view.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchRatio.h"
#include "engine/EngineModules.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlGraphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/tiles/TileLayer.h"

using namespace engine;

namespace {

constexpr int kSprites = 5000;
constexpr int kWidth = 1280, kHeight = 720;

struct World {
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<SpriteRenderer*> renderers;
};

// An offscreen render system over the game's content, once.
void InstallOffscreen() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Get().Reset();
  Application::SetContentDirectory(GAME_DATA_DIR);
  RegisterEngineTypes();
  RunOptions o;
  o.video = VideoMode::Offscreen;
  o.width = kWidth;
  o.height = kHeight;
  InstallRenderSystems(o);
}

// A scene of kSprites sprites of 24 x 24 pixels, four pictures, seeded placement.
World& Setup() {
  static World world;
  static bool done = false;
  if (done) return world;
  done = true;
  InstallOffscreen();
  const std::string empty = (std::filesystem::temp_directory_path() / "render-bench.scene.json").string();
  std::ofstream(empty) << R"({"objects": []})";
  SceneManager::LoadSceneFromFile(empty, "Bench");
  for (int k = 0; k < 4; ++k) {
    Image img(24, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        img.Set(x, y, Color{(k & 1) ? 1.0f : 0.3f, (k & 2) ? 1.0f : 0.4f, float(x) / 24, (x + y) % 7 ? 1.0f : 0.0f});
    world.sprites.push_back(Sprite::FromImage(std::move(img), {0.5f, 0.5f}, 24));
  }
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 15;  // 24 pixels per unit
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-26, 26), y(-14.5f, 14.5f);
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = GameObject::Create("S" + std::to_string(i));
    go->transform()->SetPosition({x(rng), y(rng), 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = world.sprites[static_cast<size_t>(i % 4)].get();
    r->sortingOrder = i % 8;
    world.renderers.push_back(r);
  }
  return world;
}

void BM_RendererFrame(benchmark::State& state) {
  Setup();
  RenderSystem* rs = RenderSystem::Get();
  for (auto _ : state) rs->DrawFrame();
}

void BM_PlainSdlCopies(benchmark::State& state) {
  World& w = Setup();
  auto& g = static_cast<SdlGraphics&>(RenderSystem::Get()->graphics());
  SDL_Renderer* r = g.renderer();
  Camera* cam = Camera::main();
  // The same sprites in the same order, their places worked out once.
  struct Copy {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
  };
  std::vector<SpriteRenderer*> sorted = w.renderers;
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Copy> copies;
  for (SpriteRenderer* s : sorted) {
    const Sprite& sp = *s->sprite;
    Vector2 at = cam->WorldToFramePoint(s->transform()->position());
    copies.push_back({g.Upload(*sp.texture), SDL_Rect{0, 0, sp.rect.w, sp.rect.h},
                      SDL_FRect{at.x - sp.rect.w / 2.0f, at.y - sp.rect.h / 2.0f, float(sp.rect.w), float(sp.rect.h)}});
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 48, 76, 120, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
    SDL_RenderPresent(r);
  }
}

// ---- a level's tile layer ----

constexpr int kTileCols = 300, kTileRows = 40;

// A 300 x 40 grid of the game's ground tiles: sky with grass tufts, a floor
// with a gap every 50 cells, earth below; the game's camera in its middle.
std::string TileScenePath() {
  static std::string path;
  if (!path.empty()) return path;
  path = (std::filesystem::temp_directory_path() / "render-bench-tiles.scene.json").string();
  std::string rows;
  for (int r = 0; r < kTileRows; ++r) {
    std::string row(kTileCols, r < 20 ? '.' : r == 20 ? 'T' : '#');
    for (int c = 0; c < kTileCols; ++c) {
      if (r == 19 && c % 7 == 3) row[static_cast<size_t>(c)] = 'g';
      if (r >= 20 && c % 50 >= 46) row[static_cast<size_t>(c)] = '.';
    }
    rows += (r ? ", \"" : "\"") + row + "\"";
  }
  std::ofstream(path) << R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [150.3, -20.3, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Ground", "components": [{"type": "TileLayer", "palette": {
      "T": {"sprite": "Ground_Top"}, "#": {"sprite": "Ground_Fill"},
      "g": {"sprite": "Decor_Grass_Tuft", "shape": "none", "offset": [0, -0.275]}}, "rows": [)"
                      << rows << "]}]}]}";
  return path;
}

Scene* LoadTiles() {
  if (!SceneManager::LoadSceneFromFile(TileScenePath(), "Tiles")) return nullptr;
  Scene* s = SceneManager::GetActiveScene();
  PhysicsWorld::Of(*s).Settle();  // the colliders' bodies and fixtures made
  return s;
}

void BM_TileLayerLoad(benchmark::State& state) {
  InstallOffscreen();
  for (auto _ : state)
    if (!LoadTiles()) return state.SkipWithError("the tile scene did not load");
  const TileLayer& layer = *GameObject::Find("Ground")->GetComponent<TileLayer>();
  state.counters["colliders"] = static_cast<double>(layer.colliders().size());
}

void BM_TileLayerFrame(benchmark::State& state) {
  InstallOffscreen();
  if (!LoadTiles()) return state.SkipWithError("the tile scene did not load");
  RenderSystem* rs = RenderSystem::Get();
  for (auto _ : state) rs->DrawFrame();
}

// The same cells in view as plain copies, their places worked out once.
void BM_TileCopies(benchmark::State& state) {
  InstallOffscreen();
  if (!LoadTiles()) return state.SkipWithError("the tile scene did not load");
  auto& g = static_cast<SdlGraphics&>(RenderSystem::Get()->graphics());
  SDL_Renderer* r = g.renderer();
  Camera* cam = Camera::main();
  const TileLayer& layer = *GameObject::Find("Ground")->GetComponent<TileLayer>();
  const float ppu = cam->pixelsPerUnit();
  struct Copy {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
  };
  std::vector<Copy> copies;
  for (int row = 0; row < layer.height(); ++row)
    for (int col = 0; col < layer.width(); ++col) {
      const TileEntry* e = layer.At(col, row);
      if (!e || !e->sprite) continue;
      const Sprite& sp = *e->sprite;
      Vector2 at = cam->WorldToFramePoint({col + 0.5f, -row - 0.5f, 0});
      const float w = sp.rect.w / sp.pixelsPerUnit * ppu, h = sp.rect.h / sp.pixelsPerUnit * ppu;
      if (at.x + w < 0 || at.y + h < 0 || at.x - w > kWidth || at.y - h > kHeight) continue;
      copies.push_back({g.Upload(*sp.texture), SDL_Rect{sp.rect.x, sp.rect.y, sp.rect.w, sp.rect.h},
                        SDL_FRect{at.x - w / 2, at.y - h / 2, w, h}});
    }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 48, 76, 120, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
    SDL_RenderPresent(r);
  }
}

BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlCopies)->Unit(benchmark::kMillisecond);
// After the sprite scene: these load a scene of their own.
BENCHMARK(BM_TileLayerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileLayerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileCopies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_RendererFrame", "BM_PlainSdlCopies", 1.3}, {"BM_TileLayerFrame", "BM_TileCopies", 1.3}});
}
