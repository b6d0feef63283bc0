#pragma once
// The drawing API every part of the engine draws through (sprites, shapes,
// particles, the UI). Coordinates are pixels of the frame: origin at the
// top-left corner, y growing downward. The frame has a fixed size (the run's
// width and height); a resized window shows it scaled with its aspect kept,
// so code never sees the window's own size.
//
// Three backends implement it: `sdl` (a window), `offscreen` (the same
// SDL_Renderer code on a software renderer over a surface in memory, so it
// draws exactly what the window would) and `null` (draws nothing, still
// measures text and reports the frame size). `Graphics::Get()` is always
// valid: with no render system installed it is a null backend.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/runtime/Math.h"

namespace engine {

class Sprite;

enum class BlendMode {
  Alpha,     // ordinary transparency
  Additive,  // light, glow
  Multiply,  // darkening, light maps
  Opaque,
};

struct DrawOptions {
  Color tint = Color::white();  // multiplies the texture's colour and alpha
  float angle = 0;              // degrees, clockwise on screen
  Vector2 origin{0.5f, 0.5f};   // centre of rotation as a fraction of the destination rect
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
};

// One corner of a triangle: frame pixels, colour, texture coordinates in [0, 1].
struct Vertex {
  Vector2 position;
  Color color = Color::white();
  Vector2 uv;
};

class Graphics {
 public:
  virtual ~Graphics();

  // The current backend (a null one when no render system is installed).
  static Graphics& Get();

  // "sdl", "offscreen" or "null".
  virtual const char* backendName() const = 0;
  int width() const { return width_; }
  int height() const { return height_; }

  // ---- drawing; all of it goes to the current frame ----
  // `source` in texture pixels; an empty source (w or h <= 0) means the whole texture.
  virtual void DrawTexture(const Texture& texture, RectF source, RectF dest, const DrawOptions& options = {}) = 0;
  // A sprite's rect of its texture into `dest`.
  void DrawSprite(const Sprite& sprite, RectF dest, const DrawOptions& options = {});
  virtual void FillRect(RectF rect, Color color, BlendMode blend = BlendMode::Alpha) = 0;
  // Triangles given by index triples into `vertices`; `texture` may be null (vertex colours only).
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendMode blend = BlendMode::Alpha) = 0;
  // Limits drawing to `rect` until cleared with nullptr (scroll lists, masks).
  virtual void SetClip(const RectF* rect) = 0;

  // ---- text: DejaVu Sans, rendered once per string and size and cached ----
  // Size in pixels of `text` at `size` points; with wrapWidth > 0 lines break at that width.
  Vector2 MeasureText(std::string_view text, int size, int wrapWidth = 0);
  // Draws with the text's top-left corner at `topLeft`.
  void DrawText(std::string_view text, int size, Vector2 topLeft, Color color, int wrapWidth = 0);
  // The white picture of a text (tint it when drawing); null for an empty text or no font.
  const Texture* TextTexture(std::string_view text, int size, int wrapWidth = 0);
  // Height of one line of text at `size` points.
  int LineHeight(int size);

  // ---- the frame, for the render system ----
  virtual void BeginFrame(Color clear) = 0;
  virtual void Clear(Color clear) = 0;
  // Draws the following calls into a layer of the frame's size until EndLayer
  // composites it onto the frame with `blend`. Only `areas` (frame pixels, none
  // overlapping another) are cleared to `clear` and composited: drawing
  // elsewhere in the layer is lost, and the rest of the frame is left alone.
  virtual void BeginLayer(Color clear, std::span<const IntRect> areas) = 0;
  virtual void EndLayer(BlendMode blend) = 0;
  virtual void Present() = 0;
  // The pixels of the current frame; false when the backend keeps none (null).
  virtual bool ReadPixels(Image& out) = 0;

  // Backend bookkeeping: a texture is going away.
  virtual void ForgetTexture(uint64_t /*textureId*/) {}

 protected:
  Graphics(int width, int height) : width_(width), height_(height) {}
  static void SetCurrent(Graphics* g);
  int width_;
  int height_;

 private:
  friend class Texture;
  static Graphics* current_;
};

// Drawing steps of a frame besides the world: the UI adds its canvases here.
// A frame clears, runs passes of order < 0, draws every camera's view of the
// world, then runs passes of order >= 0 (screen-space UI: 1000),
// ascending, equal orders in the order they were added. Passes are dropped
// when the render system goes (an engine reset).
using DrawPass = std::function<void(Graphics&)>;
int AddDrawPass(int order, DrawPass pass);  // returns an id for RemoveDrawPass
void RemoveDrawPass(int id);

// Writes the last drawn frame as a PNG; false (and a logged error) when the
// backend keeps no pixels or the file cannot be written.
bool SaveScreenshot(const std::string& path);

}  // namespace engine
