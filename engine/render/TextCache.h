#pragma once
// Texts rendered with DejaVu Sans through SDL2_ttf, one white picture per
// string, size and wrap width, kept for reuse (the least recently used go
// first once the cache is full).
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
 public:
  static TextCache& Instance();
  ~TextCache();

  // Null for an empty text or when the font cannot be opened.
  const Texture* Get(std::string_view text, int size, int wrapWidth);
  int LineHeight(int size);
  size_t size() const { return entries_.size(); }
  void Clear();

  static constexpr size_t kCapacity = 1024;

 private:
  TTF_Font* Font(int size);
  struct Entry {
    std::string key;
    std::shared_ptr<Texture> texture;
  };
  std::map<int, TTF_Font*> fonts_;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
  bool ttfReady_ = false;
  bool fontFailed_ = false;
};

}  // namespace engine
