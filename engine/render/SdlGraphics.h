#pragma once
// The SDL_Renderer backend. As `sdl` it draws into a window (hardware
// renderer with vsync where available, software otherwise) scaled to the
// window with the frame's aspect kept; as `offscreen` the very same drawing
// code runs on SDL's software renderer over a surface in memory.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Graphics.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlGraphics : public Graphics {
 public:
  // Null with `error` set when no window can be opened (no display, say).
  static std::unique_ptr<SdlGraphics> OpenWindow(int width, int height, const std::string& title, std::string& error);
  static std::unique_ptr<SdlGraphics> OpenOffscreen(int width, int height, std::string& error);
  ~SdlGraphics() override;

  const char* backendName() const override { return window_ ? "sdl" : "offscreen"; }
  void DrawTexture(const Texture& texture, RectF source, RectF dest, const DrawOptions& options) override;
  void FillRect(RectF rect, Color color, BlendMode blend) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend) override;
  void SetClip(const RectF* rect) override;
  void BeginFrame(Color clear) override;
  void Clear(Color clear) override;
  void BeginLayer(Color clear, std::span<const IntRect> areas) override;
  void EndLayer(BlendMode blend) override;
  void Present() override;
  bool ReadPixels(Image& out) override;
  void ForgetTexture(uint64_t textureId) override;

  void Install() { SetCurrent(this); }
  SDL_Renderer* renderer() const { return renderer_; }
  // The uploaded texture for `texture` (uploading it on first use).
  SDL_Texture* Upload(const Texture& texture);

 private:
  SdlGraphics(int width, int height) : Graphics(width, height) {}
  bool Setup(std::string& error);
  void DrawLooseTriangles(SDL_Texture* t, const Texture& texture, std::span<const SDL_Vertex> vertices,
                          std::span<const int> indices);
  // The part `source` of `texture` scaled to w x h (and mirrored), made once and kept while drawn (ScaledCopy).
  struct ScaledKey {
    uint64_t texture = 0, version = 0;
    int x = 0, y = 0, w = 0, h = 0;  // the part of the texture
    int width = 0, height = 0;       // the copy
    bool flipX = false, flipY = false;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    int64_t lastDrawn = 0;  // frame number
  };
  SDL_Texture* ScaledCopy(const Texture& texture, const ScaledKey& key);
  void DropUnusedScaledCopies();
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* layer_ = nullptr;
  bool videoStarted_ = false;
  bool inLayer_ = false;
  std::vector<IntRect> layerAreas_;  // of the open layer
  // SDL's software renderer, whose triangle blitter needs texel coordinates of its own (DrawLooseTriangles).
  bool softwareTriangles_ = false;
  std::unordered_map<uint64_t, Uploaded> textures_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  int64_t frame_ = 0;
  bool clipped_ = false;  // a clip rect is set
};

}  // namespace engine
