/*
 * Moves pixels between PNG files, SDL surfaces and Image, and gives each Texture the identity a
 * drawing backend tracks it by. Loading reads the size from the file header, checks it against the
 * limits, and only then decodes and converts to RGBA. Saving lends the image's own memory to SDL
 * and removes a regular file that could not be finished. A texture keeps its id for life, while
 * its version grows when the pixels are replaced.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/render/Graphics.h"
#include "engine/render/SurfaceImage.h"

namespace engine {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// Atomic, so textures made on different threads still get distinct ids.
std::atomic<uint64_t> nextTextureId{1};
}  // namespace

void Image::Set(int x, int y, Color c) {
  uint8_t* p = At(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Image::Get(int x, int y) const {
  const uint8_t* p = At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image Image::Crop(IntRect r) const {
  // Both edges are clamped separately, so the part outside is cut off and not shifted: in an image
  // 100 wide, x = -10 with w = 30 gives columns 0 to 19, and x = 120 gives none.
  int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
  int x1 = std::clamp(r.x + r.w, 0, width), y1 = std::clamp(r.y + r.h, 0, height);
  Image out(x1 - x0, y1 - y0);
  // With no columns the output holds no bytes and At would index past its end, hence the test
  // before each copy.
  for (int y = y0; y < y1; ++y)
    if (x1 > x0) std::memcpy(out.At(0, y - y0), At(x0, y), static_cast<size_t>(x1 - x0) * 4);
  return out;
}

bool Image::CheckSize(int64_t w, int64_t h, std::string& error) {
  // The sides are tested before the product, which therefore cannot overflow for large sizes. 8192
  // x 2048 is exactly kMaxPixels and passes; 8192 x 4096 fails though each side is allowed.
  if (w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels) return true;
  error = std::to_string(w) + "x" + std::to_string(h) + " pixels is above the limit of " + std::to_string(kMaxSide) +
          " pixels a side and " + std::to_string(kMaxPixels) + " pixels in all";
  return false;
}

namespace {

// The size a PNG file states in its header (the signature, then the IHDR chunk).
bool ReadPngSize(const std::string& path, int64_t& w, int64_t& h, std::string& why) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, the chunk type at 12, the
  // width at 16 and the height at 20.
  unsigned char head[24] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "cannot open the file";
    return false;
  }
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (n < sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    why = "not a PNG file";
    return false;
  }
  // PNG stores numbers with the high byte first: 00 00 04 00 is 1024. Widening before the shift
  // keeps a high byte of 0x80 or more from reaching an int's sign bit.
  auto be32 = [&](int at) {
    return static_cast<int64_t>(head[at]) << 24 | static_cast<int64_t>(head[at + 1]) << 16 |
           static_cast<int64_t>(head[at + 2]) << 8 | static_cast<int64_t>(head[at + 3]);
  };
  w = be32(16);
  h = be32(20);
  return true;
}

}  // namespace

bool Image::LoadPng(const std::string& path, Image& out, std::string& error) {
  int64_t w = 0, h = 0;
  std::string why;
  // This also turns away other formats that IMG_Load could decode, since their header yields no
  // size to check.
  if (!ReadPngSize(path, w, h, why)) {
    error = path + ": cannot read the image (" + why + ")";
    return false;
  }
  if (!CheckSize(w, h, why)) {
    error = path + ": " + why;
    return false;
  }
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = path + ": cannot read the image (" + IMG_GetError() + ")";
    return false;
  }
  bool ok = SurfaceToImage(loaded, out, why);
  SDL_FreeSurface(loaded);
  if (!ok) error = path + ": cannot convert the image (" + why + ")";
  return ok;
}

// The caller keeps ownership of `surface`; only the converted copy is freed here.
bool SurfaceToImage(SDL_Surface* surface, Image& out, std::string& error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out = Image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because a surface's pitch may be larger than width * 4, while
  // Image rows have no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool Image::SavePng(const std::string& path, std::string& error) const {
  if (empty()) {
    error = path + ": no pixels to write";
    return false;
  }
  // The surface borrows the pixels without copying them, so `rgba` must stay untouched until the
  // surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  if (!file) {
    SDL_FreeSurface(s);
    error = path + ": cannot be written (" + SDL_GetError() + ")";
    return false;
  }
  // The file is written through a buffer: a full disk may show only when it is closed.
  const bool encoded = IMG_SavePNG_RW(s, file, 0) == 0;
  if (!encoded) error = path + ": cannot write the PNG (" + IMG_GetError() + ")";
  // IMG_SavePNG_RW was told not to close the file, so it is closed here exactly once, whether or
  // not encoding worked.
  const bool closed = SDL_RWclose(file) == 0;
  if (encoded && !closed) error = path + ": cannot write the PNG (" + SDL_GetError() + ")";
  SDL_FreeSurface(s);
  if (encoded && closed) return true;
  // A picture cut short is no picture; a device such as /dev/full stays.
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return false;
}

Texture::Texture(Image image) : image_(std::move(image)), id_(nextTextureId++) {}

Texture::~Texture() {
  if (Graphics::current_) Graphics::current_->ForgetTexture(id_);
}

void Texture::SetImage(Image image) {
  image_ = std::move(image);
  // The id stays the same, so the version is what tells a backend that its uploaded copy is stale.
  ++version_;
}

}  // namespace engine
