#pragma once
// The SDL_Renderer backend. As `sdl` it draws into a window (hardware
// renderer with vsync where available, software otherwise) scaled to the
// window with the frame's aspect kept; as `offscreen` the very same drawing
// code runs on SDL's software renderer over a surface in memory.
#include <array>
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
                          std::span<const int> indices, BlendMode blend);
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
    bool opaque = false;    // every pixel's alpha is 255
    int64_t lastDrawn = 0;  // frame number
  };
  const Scaled* ScaledCopy(const Texture& texture, const ScaledKey& key);
  // Two textured triangles as SDL's software blitter lays them out: each corner's whole frame pixel, less the
  // corner of their box, and its texel; and that box's corner and size (DrawQuadFromCopy).
  struct QuadKey {
    uint64_t texture = 0, version = 0;
    std::array<int, 24> corners{};  // x, y, texel x, texel y of the six corners
    int width = 0, height = 0;
    bool operator==(const QuadKey&) const = default;
  };
  struct QuadKeyHash {
    size_t operator()(const QuadKey& k) const;
  };
  struct QuadCopy {
    std::vector<uint32_t> pixels;  // ARGB texels, rows of the quad's box, clear where the quad is not
    // Ready for the tint last drawn with, byte by byte as the frame lays them out: what each pixel adds (colour
    // tinted and weighted by alpha) and what share of 255 it leaves of the frame's pixel.
    uint32_t tint = 0;  // red, green, blue and alpha, a byte each
    bool tinted = false;
    std::vector<uint8_t> adds, leaves;
    int64_t lastDrawn = 0;  // frame number
    void Tint(uint32_t rgba);
  };
  bool DrawQuadFromCopy(SDL_Texture* t, const Texture& texture, std::span<const SDL_Vertex> loose, BlendMode blend);
  bool DrawQuadCopy(SDL_Texture* t, std::span<const SDL_Vertex> loose, const QuadKey& key, QuadCopy& copy);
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
  std::unordered_map<QuadKey, QuadCopy, QuadKeyHash> quads_;
  int64_t frame_ = 0;
  bool clipped_ = false;  // a clip rect is set
};

}  // namespace engine
