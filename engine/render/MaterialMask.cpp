/*
 * Turns a sprite and a masking material into a picture with some pixels hidden or recoloured.
 * MaskSprite first settles the cases that need no pixel work, then looks in a cache keyed by
 * texture, rect and rounded parameters. On a miss it cuts out the sprite, compares each pixel's
 * key with the cut and stores the result. Dissolve takes its keys from DissolveKey's noise, Sweep
 * from the pixel's column.
 */
#include "engine/render/MaterialMask.h"

#include <cmath>
#include <algorithm>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t salt) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// The low 24 bits fit a float exactly, so dividing by 2^24 gives a value that stays below 1.
float Lattice(int x, int y, uint32_t salt) { return (Hash(uint32_t(x), uint32_t(y), salt) & 0xffffff) / 16777216.0f; }

// Bilinear value noise with smooth steps, one octave of `cell` pixels.
float ValueNoise(float x, float y, float cell, uint32_t salt) {
  float fx = x / cell, fy = y / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Lattice(ix, iy, salt), b = Lattice(ix + 1, iy, salt);
  float c = Lattice(ix, iy + 1, salt), d = Lattice(ix + 1, iy + 1, salt);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

struct CacheKey {
  uint64_t texture, version;
  IntRect rect;
  int shader, cut, edge;
  uint32_t edgeColour;
  bool operator==(const CacheKey&) const = default;
};
struct KeyHash {
  size_t operator()(const CacheKey& k) const {
    size_t h = std::hash<uint64_t>()(k.texture * 1000003u + k.version);
    for (int v : {k.rect.x, k.rect.y, k.rect.w, k.rect.h, k.shader, k.cut, k.edge, int(k.edgeColour)})
      h = h * 31 + std::hash<int>()(v);
    return h;
  }
};

// `lru` runs from most to least recently used and owns the textures; `index` finds a list node by
// key. The two must change together.
struct Cache {
  static constexpr size_t kCapacity = 64;
  std::list<std::pair<CacheKey, std::shared_ptr<Texture>>> lru;
  std::unordered_map<CacheKey, decltype(lru)::iterator, KeyHash> index;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

uint32_t Pack(Color c) {
  auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

}  // namespace

float DissolveKey(int x, int y, int width, int height) {
  // Keys of one size of picture: a smooth noise, equalised so that a threshold t hides a share t of the pixels.
  static std::map<std::pair<int, int>, std::vector<float>> maps;
  auto& keys = maps[{width, height}];
  if (keys.empty()) {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    float cell = std::max(2.0f, std::min(width, height) / 6.0f);
    std::vector<std::pair<float, size_t>> raw(n);
    for (size_t i = 0; i < n; ++i) {
      float px = static_cast<float>(i % size_t(width)) + 0.5f, py = static_cast<float>(i / size_t(width)) + 0.5f;
      raw[i] = {0.7f * ValueNoise(px, py, cell, 17) + 0.3f * ValueNoise(px, py, cell / 3, 91), i};
    }
    std::sort(raw.begin(), raw.end());
    keys.resize(n);
    // Ranks replace the noise values: 16 pixels get the keys 0, 1/16 and so on up to 15/16, so a
    // threshold of 0.25 hides exactly 4 of them.
    for (size_t r = 0; r < n; ++r) keys[raw[r].second] = static_cast<float>(r) / static_cast<float>(n);
  }
  return keys[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// The returned texture is a borrowed pointer. A masked picture belongs to the cache, so use it
// before later calls can evict it or ClearMaskCache drops it.
MaskedPicture MaskSprite(const Sprite& sprite, const Material* material) {
  MaskedPicture whole{sprite.texture.get(), sprite.rect};
  if (!material || material->shader == ShaderKind::Sprite || !sprite.texture) return whole;

  // Each pixel has a key in [0, 1); it shows when key >= cut, and glows when key < cut + edge.
  float cut, edge = 0;
  Color edgeColour = Color::white();
  if (material->shader == ShaderKind::Dissolve) {
    cut = material->GetFloat("_Thresh", 0);
    edge = std::max(0.0f, material->GetFloat("_EdgeWidth", 0.05f));
    edgeColour = material->GetColor("_EdgeColor", Color{1.0f, 0.55f, 0.1f, 1});
  } else {
    // With _Speed 0.25 on a sprite 4 pixels wide, the cut is 0.75 and the column keys are 0.875,
    // 0.625, 0.375 and 0.125, so just the leftmost column shows.
    cut = 1 - material->GetFloat("_Speed", 0);
  }
  // A threshold of -0.1 with an edge of 0.05 ends at -0.05, below the lowest key, so no pixel is
  // hidden or glows.
  if (cut + edge <= 0) return whole;
  if (cut >= 1) return {};

  const IntRect r = sprite.rect;
  // Rounding to steps of 1/256 lets nearby parameter values share a picture: a cut of 0.3 is
  // stored as 77.
  CacheKey key{sprite.texture->id(), sprite.texture->version(), r, static_cast<int>(material->shader),
               static_cast<int>(std::lround(cut * 256)), static_cast<int>(std::lround(edge * 256)),
               Pack(edgeColour)};
  Cache& cache = TheCache();
  if (auto it = cache.index.find(key); it != cache.index.end()) {
    cache.lru.splice(cache.lru.begin(), cache.lru, it->second);
    return {it->second->second.get(), IntRect{0, 0, r.w, r.h}};
  }

  // Working from the rounded values keeps a cached picture independent of which exact parameters
  // happened to make it first.
  float qcut = key.cut / 256.0f, qedge = key.edge / 256.0f;
  Image img = sprite.texture->image().Crop(r);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      float k = material->shader == ShaderKind::Dissolve ? DissolveKey(x, y, img.width, img.height)
                                                         : 1 - (x + 0.5f) / img.width;
      uint8_t* p = img.At(x, y);
      if (k < qcut) {
        p[3] = 0;
      } else if (k < qcut + qedge && p[3] > 0) {
        p[0] = uint8_t(edgeColour.r * 255 + 0.5f);
        p[1] = uint8_t(edgeColour.g * 255 + 0.5f);
        p[2] = uint8_t(edgeColour.b * 255 + 0.5f);
      }
    }
  // The index entry goes first, because its key is read from the list node that is popped next.
  if (cache.lru.size() >= Cache::kCapacity) {
    cache.index.erase(cache.lru.back().first);
    cache.lru.pop_back();
  }
  cache.lru.emplace_front(key, Texture::Create(std::move(img)));
  cache.index[key] = cache.lru.begin();
  return {cache.lru.front().second.get(), IntRect{0, 0, r.w, r.h}};
}

void ClearMaskCache() {
  TheCache().index.clear();
  TheCache().lru.clear();
}

}  // namespace engine
