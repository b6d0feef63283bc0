#pragma once
// Pixels in memory (`Image`) and the picture a sprite or a text is drawn
// from (`Texture`). A texture keeps its pixels on the CPU side; each drawing
// backend uploads it on first use and forgets it when the texture goes, so a
// texture outlives any one backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

// A rectangle in pixels, origin at the top-left corner, y growing downward.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectF&) const = default;
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const IntRect&) const = default;
};

// 8-bit RGBA pixels, rows from the top, 4 bytes per pixel in R, G, B, A order.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  void Set(int x, int y, Color c);
  Color Get(int x, int y) const;
  // The pixels of `rect` as a new image (clipped to this image).
  Image Crop(IntRect rect) const;

  // The largest picture read from data: a small compressed file can hold a
  // huge one (20000 x 20000 pixels is 1.6 GB each time it is copied). The
  // size is checked before any pixel is decoded.
  static constexpr int kMaxSide = 8192;                  // pixels, either way
  static constexpr int64_t kMaxPixels = 4096LL * 4096;   // 64 MB of pixels
  // Whether a picture of w x h pixels is within the limits; otherwise `error` says why.
  static bool CheckSize(int64_t w, int64_t h, std::string& error);

  // PNG files through SDL_image. Errors name the file; a PNG that could not
  // be written whole is removed.
  static bool LoadPng(const std::string& path, Image& out, std::string& error);
  bool SavePng(const std::string& path, std::string& error) const;
};

class Texture {
 public:
  explicit Texture(Image image);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(Image image) { return std::make_shared<Texture>(std::move(image)); }

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const Image& image() const { return image_; }
  // Replaces the pixels; backends upload the new ones on next use.
  void SetImage(Image image);

  // Backend bookkeeping: a process-unique id and a version grown on every change.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  Image image_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
