/*
 * Implements the part of drawing that is the same for each backend: sprites and text are resolved
 * to a texture and rectangles, then handed to the backend's DrawTexture. One static pointer, set
 * through SetCurrent, names the backend that Get returns. Beside it stands a list of draw passes,
 * kept sorted by order, which RunDrawPasses runs in two halves, one before and one after the
 * world.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <vector>

#include "engine/render/NullGraphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/runtime/Log.h"

namespace engine {

Graphics* Graphics::current_ = nullptr;

Graphics::~Graphics() {
  // Only the installed backend clears the pointer, so destroying an old one after its successor
  // was installed leaves the successor current.
  if (current_ == this) current_ = nullptr;
}

Graphics& Graphics::Get() {
  if (current_) return *current_;
  static NullGraphics fallback(1280, 720);
  return fallback;
}

void Graphics::SetCurrent(Graphics* g) { current_ = g; }

void Graphics::DrawSprite(const Sprite& sprite, RectF dest, const DrawOptions& options) {
  if (!sprite.texture) return;
  const IntRect& r = sprite.rect;
  DrawTexture(*sprite.texture, RectF{float(r.x), float(r.y), float(r.w), float(r.h)}, dest, options);
}

const Texture* Graphics::TextTexture(std::string_view text, int size, int wrapWidth) {
  return TextCache::Instance().Get(text, size, wrapWidth);
}

Vector2 Graphics::MeasureText(std::string_view text, int size, int wrapWidth) {
  const Texture* t = TextTexture(text, size, wrapWidth);
  // With no texture, an empty text still measures one line high and zero wide, while a non-empty
  // one gives 0 by 0.
  if (!t) return {0, static_cast<float>(text.empty() ? LineHeight(size) : 0)};
  return {static_cast<float>(t->width()), static_cast<float>(t->height())};
}

void Graphics::DrawText(std::string_view text, int size, Vector2 topLeft, Color color, int wrapWidth) {
  const Texture* t = TextTexture(text, size, wrapWidth);
  if (!t) return;
  DrawOptions o;
  o.tint = color;
  DrawTexture(*t, RectF{}, RectF{topLeft.x, topLeft.y, float(t->width()), float(t->height())}, o);
}

int Graphics::LineHeight(int size) { return TextCache::Instance().LineHeight(size); }

// ---- draw passes ----

namespace {
struct PassEntry {
  int id;
  int order;
  DrawPass pass;
};
std::vector<PassEntry>& Passes() {
  static std::vector<PassEntry> passes;
  return passes;
}
int nextPassId = 1;
}  // namespace

int AddDrawPass(int order, DrawPass pass) {
  auto& passes = Passes();
  // Ids count up from 1 and are not reset by ClearDrawPasses, so a stale id cannot remove a pass
  // added later.
  int id = nextPassId++;
  // Kept sorted by order; equal orders stay in the order they were added.
  auto at = std::upper_bound(passes.begin(), passes.end(), order,
                             [](int o, const PassEntry& e) { return o < e.order; });
  passes.insert(at, PassEntry{id, order, std::move(pass)});
  return id;
}

void RemoveDrawPass(int id) {
  auto& passes = Passes();
  std::erase_if(passes, [id](const PassEntry& e) { return e.id == id; });
}

namespace detail {
void RunDrawPasses(Graphics& g, bool afterWorld) {
  // Copy the handles first: a pass may add or remove passes.
  std::vector<DrawPass> run;
  // A pass added during the run waits for the next call, and one removed during it still runs this
  // time. Order 0 belongs to the half after the world.
  for (auto& e : Passes())
    if ((e.order >= 0) == afterWorld) run.push_back(e.pass);
  for (auto& p : run) p(g);
}
void ClearDrawPasses() { Passes().clear(); }
}  // namespace detail

bool SaveScreenshot(const std::string& path) {
  if (RenderSystem* rs = RenderSystem::Get()) return rs->SaveScreenshot(path);
  Log::Error("Screenshot {}: no render system is running", path);
  return false;
}

}  // namespace engine
