// 5,000 sprites drawn offscreen per frame by the render system, against a
// loop of plain SDL texture copies of the same sprites on the same renderer.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "bench/BenchRatio.h"
#include "engine/EngineModules.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlGraphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

constexpr int kSprites = 5000;
constexpr int kWidth = 1280, kHeight = 720;

struct World {
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<SpriteRenderer*> renderers;
};

// An offscreen render system and a scene of kSprites sprites of 24 x 24 pixels, four pictures, seeded placement.
World& Setup() {
  static World world;
  static bool done = false;
  if (done) return world;
  done = true;
  Engine::Get().Reset();
  Application::SetContentDirectory(GAME_DATA_DIR);
  RegisterEngineTypes();
  RunOptions o;
  o.video = VideoMode::Offscreen;
  o.width = kWidth;
  o.height = kHeight;
  InstallRenderSystems(o);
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

BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlCopies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_RendererFrame", "BM_PlainSdlCopies", 1.3}});
}
