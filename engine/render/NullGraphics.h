#pragma once
// The backend that draws nothing: headless runs and tests. It still has a
// frame size and measures text, so layout works without a display.
#include "engine/render/Graphics.h"

namespace engine {

class NullGraphics : public Graphics {
 public:
  NullGraphics(int width, int height) : Graphics(width, height) {}
  const char* backendName() const override { return "null"; }
  void DrawTexture(const Texture&, RectF, RectF, const DrawOptions&) override {}
  void FillRect(RectF, Color, BlendMode) override {}
  void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>, BlendMode) override {}
  void SetClip(const RectF*) override {}
  void BeginFrame(Color) override {}
  void Clear(Color) override {}
  void BeginLayer(Color, std::span<const IntRect>) override {}
  void EndLayer(BlendMode) override {}
  void Present() override {}
  bool ReadPixels(Image&) override { return false; }

  // Makes this backend the current one.
  void Install() { SetCurrent(this); }
};

}  // namespace engine
