#include "engine/render/SdlGraphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

void SetDrawColor(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

// The image with its last column and row repeated once more (textures of the software renderer, DrawLooseTriangles).
std::vector<uint8_t> PaddedRgba(const Image& img) {
  const size_t row = static_cast<size_t>(img.width) * 4, paddedRow = row + 4;
  std::vector<uint8_t> out(paddedRow * static_cast<size_t>(img.height + 1));
  for (int y = 0; y <= img.height; ++y) {
    const uint8_t* from = img.rgba.data() + row * static_cast<size_t>(std::min(y, img.height - 1));
    uint8_t* to = out.data() + paddedRow * static_cast<size_t>(y);
    std::copy_n(from, row, to);
    std::copy_n(from + row - 4, 4, to + row);
  }
  return out;
}

// One axis of a triangle's texture coordinates for SDL's software blitter, over a texture of `size` texels uploaded
// with one more (SDL 2.0.22 to 2.32 alike): the blitter reads each corner as a whole texel, (int)(uv * (size + 1)),
// then pulls the largest of the three in by one, so those corners are given one texel further out.
void SetBlitterTexels(SDL_Vertex (&tri)[3], float SDL_FPoint::*axis, int size) {
  int texel[3];
  for (int k = 0; k < 3; ++k)
    texel[k] = static_cast<int>(std::lround(tri[k].tex_coord.*axis * static_cast<float>(size)));
  const auto [lo, hi] = std::minmax({texel[0], texel[1], texel[2]});
  for (int k = 0; k < 3; ++k) {
    const int t = texel[k] + (hi > lo && texel[k] == hi ? 1 : 0);
    // The middle of the texel, so the blitter's truncation finds it; the far edge is 1 exactly.
    tri[k].tex_coord.*axis = t > size ? 1.0f : (static_cast<float>(t) + 0.5f) / static_cast<float>(size + 1);
  }
}

// The byte loops below are built twice, for wide vectors and for any x86-64, the wide one taken where the
// processor has it: the same integer sums, so the same pixels, in half the steps.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

// Scaled copies not drawn for this many frames are dropped (checked every kScaledSweepFrames).
constexpr int64_t kScaledKeepFrames = 120;
constexpr int64_t kScaledSweepFrames = 60;

void SetTextureState(SDL_Texture* t, const DrawOptions& o) {
  SDL_SetTextureColorMod(t, ToByte(o.tint.r), ToByte(o.tint.g), ToByte(o.tint.b));
  SDL_SetTextureAlphaMod(t, ToByte(o.tint.a));
  SDL_SetTextureBlendMode(t, ToSdl(o.blend));
}

// Mirrors the pixels of a 32-bit surface in place.
void Mirror(SDL_Surface* s, bool flipX, bool flipY) {
  auto* rows = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; flipX && y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * s->pitch);
    std::reverse(row, row + s->w);
  }
  for (int y = 0; flipY && y < s->h / 2; ++y)
    std::swap_ranges(rows + static_cast<ptrdiff_t>(y) * s->pitch, rows + static_cast<ptrdiff_t>(y) * s->pitch + s->w * 4,
                     rows + static_cast<ptrdiff_t>(s->h - 1 - y) * s->pitch);
}

// SDL's software multiply fill: every pixel's red, green and blue times the colour's over 255 (integer division),
// its alpha kept. Here byte by byte against a row of factors laid out as pixels (alpha's factor 255 keeps it),
// which the compiler turns into vector code; SDL's own goes through a macro per pixel.
VECTOR_CLONES void MultiplyFill(SDL_Surface* s, const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue) {
  const uint32_t factor = 0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
  const size_t bytes = static_cast<size_t>(r.w) * 4;
  std::vector<uint8_t> factors(bytes);
  for (size_t i = 0; i < bytes; i += 4) std::memcpy(&factors[i], &factor, 4);
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint8_t* p = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + static_cast<ptrdiff_t>(r.x) * 4;
    for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(uint16_t(p[i] * factors[i]) / 255);
  }
}

// `adds` and `leaves` (bytes of rows of at.w pixels, SdlGraphics::QuadCopy) over the pixels of `at` within
// `visible`: each byte of the frame becomes what the texel adds plus the frame's byte times its share over 255, in
// vector code.
VECTOR_CLONES void BlendOnto(SDL_Surface* s, const uint8_t* adds, const uint8_t* leaves, const SDL_Rect& at, const SDL_Rect& visible) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&at, &visible, &r)) return;
  const size_t bytes = static_cast<size_t>(r.w) * 4;
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint8_t* d = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + static_cast<ptrdiff_t>(r.x) * 4;
    const size_t from = (static_cast<size_t>(y - at.y) * static_cast<size_t>(at.w) + static_cast<size_t>(r.x - at.x)) * 4;
    const uint8_t* add = adds + from;
    const uint8_t* leave = leaves + from;
    for (size_t i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(add[i] + uint16_t(leave[i] * d[i]) / 255);
  }
}

}  // namespace

size_t SdlGraphics::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = std::hash<uint64_t>{}(k.texture * 31 + k.version);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0)})
    h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

size_t SdlGraphics::QuadKeyHash::operator()(const QuadKey& k) const {
  size_t h = std::hash<uint64_t>{}(k.texture * 31 + k.version);
  for (int v : k.corners) h = h * 1000003u ^ static_cast<size_t>(v);
  return h * 1000003u ^ static_cast<size_t>(k.width * 65536 + k.height);
}

std::unique_ptr<SdlGraphics> SdlGraphics::OpenWindow(int width, int height, const std::string& title,
                                                      std::string& error) {
  std::unique_ptr<SdlGraphics> g(new SdlGraphics(width, height));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display is available (") + SDL_GetError() + ")";
    return nullptr;
  }
  g->videoStarted_ = true;
  // Without a display SDL falls back on drivers that show nothing; unless asked for, that is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display is available (SDL found only its " + driver + " video driver)";
    return nullptr;
  }
  g->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
  if (!g->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  g->renderer_ = SDL_CreateRenderer(g->window_, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!g->renderer_) g->renderer_ = SDL_CreateRenderer(g->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!g->renderer_) {
    error = std::string("cannot create a renderer for the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The frame keeps its size and aspect whatever the window's size: letterboxed.
  SDL_RenderSetLogicalSize(g->renderer_, width, height);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(g->renderer_, &info);
  Log::Info("Window {}x{} on the {} video driver, {} renderer{}", width, height, SDL_GetCurrentVideoDriver(),
            info.name ? info.name : "?", (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
  if (!g->Setup(error)) return nullptr;
  return g;
}

std::unique_ptr<SdlGraphics> SdlGraphics::OpenOffscreen(int width, int height, std::string& error) {
  std::unique_ptr<SdlGraphics> g(new SdlGraphics(width, height));
  g->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!g->surface_) {
    error = std::string("cannot create an offscreen surface (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  g->renderer_ = SDL_CreateSoftwareRenderer(g->surface_);
  if (!g->renderer_) {
    error = std::string("cannot create the software renderer (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (!g->Setup(error)) return nullptr;
  return g;
}

bool SdlGraphics::Setup(std::string& error) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  softwareTriangles_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!layer_) {
    error = std::string("cannot create a drawing layer (") + SDL_GetError() + ")";
    return false;
  }
  return true;
}

SdlGraphics::~SdlGraphics() {
  // Destroying the renderer frees every texture made with it.
  textures_.clear();
  scaled_.clear();
  quads_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Texture* SdlGraphics::Upload(const Texture& texture) {
  if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
  Uploaded& u = textures_[texture.id()];
  if (u.texture && u.version == texture.version()) return u.texture;
  if (u.texture && (u.width != texture.width() || u.height != texture.height())) {
    SDL_DestroyTexture(u.texture);
    u.texture = nullptr;
  }
  const int pad = softwareTriangles_ ? 1 : 0;  // see DrawLooseTriangles
  if (!u.texture) {
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture.width() + pad,
                                  texture.height() + pad);
    if (!u.texture) {
      Log::Error("Drawing: cannot create a {}x{} texture ({})", texture.width(), texture.height(), SDL_GetError());
      textures_.erase(texture.id());
      return nullptr;
    }
    u.width = texture.width();
    u.height = texture.height();
  }
  const Image& img = texture.image();
  const std::vector<uint8_t> padded = pad ? PaddedRgba(img) : std::vector<uint8_t>{};
  const uint8_t* rgba = pad ? padded.data() : img.rgba.data();
  const int w = img.width + pad, h = img.height + pad;
  std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
  SDL_UpdateTexture(u.texture, nullptr, argb.data(), w * 4);
  u.version = texture.version();
  return u.texture;
}

void SdlGraphics::ForgetTexture(uint64_t id) {
  std::erase_if(scaled_, [id](const auto& entry) {
    if (entry.first.texture != id) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  std::erase_if(quads_, [id](const auto& entry) { return entry.first.texture == id; });
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

void SdlGraphics::DrawTexture(const Texture& texture, RectF source, RectF dest, const DrawOptions& o) {
  if (dest.w <= 0 || dest.h <= 0 || o.tint.a <= 0) return;
  SDL_Rect src{0, 0, texture.width(), texture.height()};
  if (source.w > 0 && source.h > 0)
    src = SDL_Rect{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.w),
                   static_cast<int>(source.h)};
  // SDL's software renderer copies to whole pixels, each of x, y, w and h cut to an integer.
  const int w = static_cast<int>(dest.w), h = static_cast<int>(dest.h);
  const bool reshaped = w != src.w || h != src.h || o.flipX || o.flipY;
  // Offscreen (no window scale), unturned and unclipped, a scaled or mirrored copy is drawn from one made once.
  if (surface_ && o.angle == 0 && !clipped_ && reshaped && w > 0 && h > 0 &&
      static_cast<int64_t>(w) * h <= 4LL * width_ * height_) {
    const ScaledKey key{texture.id(), texture.version(), src.x, src.y, src.w, src.h, w, h, o.flipX, o.flipY};
    if (const Scaled* copy = ScaledCopy(texture, key)) {
      SDL_Texture* t = copy->texture;
      SetTextureState(t, o);
      // Over an opaque copy a blend is a copy (SDL's sums give the texel itself), which SDL does row by row.
      if (copy->opaque && o.blend == BlendMode::Alpha && ToByte(o.tint.a) == 255)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      const SDL_Rect whole{0, 0, w, h};
      const SDL_FRect dst{dest.x, dest.y, static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyF(renderer_, t, &whole, &dst);
      return;
    }
  }
  SDL_Texture* t = Upload(texture);
  if (!t) return;
  SetTextureState(t, o);
  SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
  if (o.angle == 0 && !o.flipX && !o.flipY) {
    SDL_RenderCopyF(renderer_, t, &src, &dst);
    return;
  }
  SDL_FPoint centre{o.origin.x * dest.w, o.origin.y * dest.h};
  int flip = (o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, &src, &dst, o.angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

// SDL's software renderer scales a copy texel by texel through its slowest blitters each time (and one reaching
// past the frame's edge through a surface made for that copy alone), while a copy of the texture's own size goes
// through its fast ones. So a part drawn at another size, or mirrored, is scaled here once, as SDL scales it
// (nearest texel, the same stretch), and kept while it is drawn: the pixels are SDL's own.
const SdlGraphics::Scaled* SdlGraphics::ScaledCopy(const Texture& texture, const ScaledKey& key) {
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastDrawn = frame_;
    return &it->second;
  }
  const Image part = texture.image().Crop(IntRect{key.x, key.y, key.w, key.h});
  if (part.width != key.w || part.height != key.h) return nullptr;  // a part reaching out of the texture
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, part.width, part.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t = nullptr;
  if (from && to) {
    SDL_ConvertPixels(part.width, part.height, SDL_PIXELFORMAT_RGBA32, part.rgba.data(), part.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, from->pixels, from->pitch);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(from, nullptr, to, nullptr) == 0) {
      Mirror(to, key.flipX, key.flipY);
      t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, key.width, key.height);
      if (t) SDL_UpdateTexture(t, nullptr, to->pixels, to->pitch);
    }
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  if (!t) return nullptr;
  bool opaque = true;
  for (size_t i = 3; opaque && i < part.rgba.size(); i += 4) opaque = part.rgba[i] == 255;
  return &(scaled_[key] = Scaled{t, opaque, frame_});
}

void SdlGraphics::DropUnusedScaledCopies() {
  std::erase_if(scaled_, [this](const auto& entry) {
    if (frame_ - entry.second.lastDrawn < kScaledKeepFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  std::erase_if(quads_, [this](const auto& entry) { return frame_ - entry.second.lastDrawn >= kScaledKeepFrames; });
}

void SdlGraphics::FillRect(RectF rect, Color color, BlendMode blend) {
  if (rect.w <= 0 || rect.h <= 0) return;
  if (surface_ && !inLayer_ && !clipped_ && blend == BlendMode::Multiply) {
    // The frame's surface, unclipped: the rect as SDL cuts it, to the frame, multiplied here (MultiplyFill).
    SDL_Rect r{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
               std::max(static_cast<int>(rect.h), 1)};
    const SDL_Rect frame{0, 0, surface_->w, surface_->h};
    SDL_RenderFlush(renderer_);
    if (SDL_IntersectRect(&r, &frame, &r)) MultiplyFill(surface_, r, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
  SetDrawColor(renderer_, color);
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlGraphics::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
  if (vertices.empty() || indices.size() < 3) return;
  SDL_Texture* t = texture ? Upload(*texture) : nullptr;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, ToSdl(blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
  }
  std::vector<SDL_Vertex> v(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& s = vertices[i];
    v[i].position = SDL_FPoint{s.position.x, s.position.y};
    v[i].color = SDL_Color{ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), ToByte(s.color.a)};
    v[i].tex_coord = SDL_FPoint{s.uv.x, s.uv.y};
  }
  if (t && softwareTriangles_) return DrawLooseTriangles(t, *texture, v, indices, blend);
  SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size() / 3 * 3));
}

// SDL's software renderer draws textured triangles with a blitter of its own that maps the texture onto one texel
// fewer (SetBlitterTexels): a UI image lost its last column and row. Here each triangle gets corners of its own,
// set for that blitter, and goes alone, so SDL never takes two of them for a rect to copy with the coordinates as
// given; its texture carries a last column and row more, so the corners moved out stay inside it.
void SdlGraphics::DrawLooseTriangles(SDL_Texture* t, const Texture& texture, std::span<const SDL_Vertex> vertices,
                                     std::span<const int> indices, BlendMode blend) {
  const size_t count = indices.size() / 3 * 3;
  // What SDL refuses (and then draws nothing of) is refused here too.
  const auto badIndex = [&](int i) { return i < 0 || static_cast<size_t>(i) >= vertices.size(); };
  const auto badUv = [](const SDL_Vertex& v) {
    return v.tex_coord.x < 0 || v.tex_coord.y < 0 || v.tex_coord.x > 1 || v.tex_coord.y > 1;
  };
  if (std::any_of(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(count), badIndex) ||
      std::any_of(vertices.begin(), vertices.end(), badUv))
    return;
  std::vector<SDL_Vertex> loose;
  loose.reserve(count);
  for (size_t i = 0; i < count; i += 3) {
    SDL_Vertex tri[3] = {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]};
    SetBlitterTexels(tri, &SDL_FPoint::x, texture.width());
    SetBlitterTexels(tri, &SDL_FPoint::y, texture.height());
    loose.insert(loose.end(), tri, tri + 3);
  }
  if (loose.size() == 6 && DrawQuadFromCopy(t, texture, loose, blend)) return;
  std::vector<int> order(loose.size());
  std::iota(order.begin(), order.end(), 0);
  SDL_RenderGeometry(renderer_, t, loose.data(), static_cast<int>(loose.size()), order.data(),
                     static_cast<int>(order.size()));
}

// SDL's triangle blitter works out each pixel's texel with two 64-bit divisions and blends it on its slowest path:
// a UI image of 100 x 100 pixels cost more than the whole tile layer. Offscreen, outside a layer, a quad of one
// colour blended as transparency is drawn once by that blitter, as a plain copy, into a picture of its box (the
// texels it picks depend only on the corners' places relative to one another), and that picture is then blended
// onto the frame here with the blitter's own arithmetic (BlendOnto): SDL's texels, SDL's sums.
bool SdlGraphics::DrawQuadFromCopy(SDL_Texture* t, const Texture& texture, std::span<const SDL_Vertex> loose,
                                   BlendMode blend) {
  if (!surface_ || inLayer_ || blend != BlendMode::Alpha) return false;
  const SDL_Color c = loose[0].color;
  for (const SDL_Vertex& v : loose)
    if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return false;
  // As SDL's software renderer takes them: whole pixels and whole texels of the padded texture, cut toward zero.
  int px[6], py[6];
  for (int k = 0; k < 6; ++k) {
    px[k] = static_cast<int>(loose[k].position.x);
    py[k] = static_cast<int>(loose[k].position.y);
  }
  const int x0 = *std::min_element(px, px + 6), y0 = *std::min_element(py, py + 6);
  QuadKey key{texture.id(), texture.version(), {}, *std::max_element(px, px + 6) - x0,
              *std::max_element(py, py + 6) - y0};
  if (key.width <= 0 || key.height <= 0 || static_cast<int64_t>(key.width) * key.height > int64_t{width_} * height_)
    return false;
  const float tw = static_cast<float>(texture.width() + 1), th = static_cast<float>(texture.height() + 1);
  for (int k = 0; k < 6; ++k) {
    key.corners[4 * k] = px[k] - x0;
    key.corners[4 * k + 1] = py[k] - y0;
    key.corners[4 * k + 2] = static_cast<int>(loose[k].tex_coord.x * tw);
    key.corners[4 * k + 3] = static_cast<int>(loose[k].tex_coord.y * th);
  }
  QuadCopy& copy = quads_[key];
  if (copy.pixels.empty() && !DrawQuadCopy(t, loose, key, copy)) {
    quads_.erase(key);
    return false;
  }
  copy.lastDrawn = frame_;
  const uint32_t tint = uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a;
  if (!copy.tinted || copy.tint != tint) copy.Tint(tint);
  SDL_Rect visible{0, 0, width_, height_};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_IntersectRect(&visible, &clip, &visible);
  }
  SDL_RenderFlush(renderer_);
  BlendOnto(surface_, copy.adds.data(), copy.leaves.data(), SDL_Rect{x0, y0, key.width, key.height}, visible);
  return true;
}

// SDL's blend of a texel tinted by `c`, worked out once per texel: colour and alpha times the tint's over 255, the
// colour times its alpha over 255; the frame's pixel then keeps (255 - alpha) / 255 of each of its bytes.
void SdlGraphics::QuadCopy::Tint(uint32_t rgba) {
  tint = rgba;
  tinted = true;
  const SDL_Color c{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                    static_cast<Uint8>(rgba)};
  adds.resize(pixels.size() * 4);
  leaves.resize(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t v = pixels[i];
    const uint32_t a = (v >> 24) * c.a / 255;
    uint32_t red = ((v >> 16) & 0xFF) * c.r / 255, green = ((v >> 8) & 0xFF) * c.g / 255, blue = (v & 0xFF) * c.b / 255;
    if (a < 255) {
      red = red * a / 255;
      green = green * a / 255;
      blue = blue * a / 255;
    }
    const uint32_t add = a << 24 | red << 16 | green << 8 | blue, leave = (255 - a) * 0x01010101u;
    std::memcpy(&adds[i * 4], &add, 4);
    std::memcpy(&leaves[i * 4], &leave, 4);
  }
}

// The quad's two triangles drawn by SDL, unblended and untinted, into a clear texture of their box, read back.
bool SdlGraphics::DrawQuadCopy(SDL_Texture* t, std::span<const SDL_Vertex> loose, const QuadKey& key, QuadCopy& copy) {
  SDL_Texture* box =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  if (!box) return false;
  SDL_Vertex local[6];
  for (int k = 0; k < 6; ++k)
    local[k] = SDL_Vertex{SDL_FPoint{static_cast<float>(key.corners[4 * k]), static_cast<float>(key.corners[4 * k + 1])},
                          SDL_Color{255, 255, 255, 255}, loose[k].tex_coord};
  SDL_SetRenderTarget(renderer_, box);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, t, local, 6, nullptr, 0);
  copy.pixels.resize(static_cast<size_t>(key.width) * static_cast<size_t>(key.height));
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy.pixels.data(),
                                         key.width * 4) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(box);
  if (!read) copy.pixels.clear();
  return read;
}

void SdlGraphics::SetClip(const RectF* rect) {
  clipped_ = rect != nullptr;
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{static_cast<int>(rect->x), static_cast<int>(rect->y), std::max(0, static_cast<int>(rect->w)),
             std::max(0, static_cast<int>(rect->h))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlGraphics::BeginFrame(Color clear) {
  if (++frame_ % kScaledSweepFrames == 0) DropUnusedScaledCopies();
  SDL_SetRenderTarget(renderer_, nullptr);
  inLayer_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
  if (window_) {
    // The letterbox bars outside the frame stay black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  Clear(clear);
}

void SdlGraphics::Clear(Color clear) {
  SetDrawColor(renderer_, clear);
  if (window_ && !inLayer_) {
    // RenderClear would paint the letterbox bars too.
    SDL_Rect all{0, 0, width_, height_};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &all);
    return;
  }
  SDL_RenderClear(renderer_);
}

void SdlGraphics::BeginLayer(Color clear, std::span<const IntRect> areas) {
  SDL_SetRenderTarget(renderer_, layer_);
  inLayer_ = true;
  layerAreas_.assign(areas.begin(), areas.end());
  SetDrawColor(renderer_, clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  for (const IntRect& a : layerAreas_) {
    const SDL_Rect r{a.x, a.y, a.w, a.h};
    SDL_RenderFillRect(renderer_, &r);
  }
}

void SdlGraphics::EndLayer(BlendMode blend) {
  SDL_SetRenderTarget(renderer_, nullptr);
  inLayer_ = false;
  SDL_SetTextureBlendMode(layer_, ToSdl(blend));
  for (const IntRect& a : layerAreas_) {
    const SDL_Rect r{a.x, a.y, a.w, a.h};
    SDL_RenderCopy(renderer_, layer_, &r, &r);
  }
}

void SdlGraphics::Present() {
  // With a window this waits for vsync where the renderer has it; the runner paces the frames.
  SDL_RenderPresent(renderer_);
}

bool SdlGraphics::ReadPixels(Image& out) {
  SDL_SetRenderTarget(renderer_, nullptr);
  inLayer_ = false;
  SDL_RenderFlush(renderer_);
  SDL_Rect vp;
  SDL_RenderGetViewport(renderer_, &vp);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  int w = static_cast<int>(vp.w * sx + 0.5f), h = static_cast<int>(vp.h * sy + 0.5f);
  if (w <= 0 || h <= 0) return false;
  out = Image(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Log::Error("Drawing: cannot read the frame's pixels ({})", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
