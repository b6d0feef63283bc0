/*
 * Renders strings to white textures on demand and keeps them for reuse. Get looks the text up
 * under a combined key; a miss opens the font through Font, renders it, converts the result with
 * SurfaceToImage and stores it. lru_ owns the entries in order of use while entries_ holds
 * iterators into that list, so the two must change together.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>


#include "engine/render/SurfaceImage.h"
#include "engine/runtime/Log.h"

namespace engine {

TextCache& TextCache::Instance() {
  static TextCache cache;
  return cache;
}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  lru_.clear();
  entries_.clear();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
}

TTF_Font* TextCache::Font(int size) {
  size = std::clamp(size, 1, 512);
  if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
  // One failure stops further attempts for sizes not yet open, so the error is logged once and not
  // on every frame; sizes already open are still found above.
  if (fontFailed_) return nullptr;
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      Log::Error("Text: cannot start SDL_ttf ({})", TTF_GetError());
      fontFailed_ = true;
      return nullptr;
    }
    ttfReady_ = true;
  }
  TTF_Font* font = TTF_OpenFont(GAME_FONT_PATH, size);
  if (!font) {
    Log::Error("Text: cannot open the font {} ({}); install fonts-dejavu-core", GAME_FONT_PATH, TTF_GetError());
    fontFailed_ = true;
    return nullptr;
  }
  fonts_[size] = font;
  return font;
}

int TextCache::LineHeight(int size) {
  TTF_Font* font = Font(size);
  return font ? TTF_FontLineSkip(font) : 0;
}

const Texture* TextCache::Get(std::string_view text, int size, int wrapWidth) {
  if (text.empty()) return nullptr;
  // Size 24, wrap width 300 and "Hi" give "24/300/Hi". The text comes last, so slashes inside it
  // cannot be mistaken for the separators.
  std::string key = std::to_string(size) + "/" + std::to_string(wrapWidth) + "/";
  key.append(text);
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Splicing relinks the node without copying it, so the iterator held in entries_ stays valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->texture.get();
  }
  TTF_Font* font = Font(size);
  if (!font) return nullptr;
  std::string s(text);
  const SDL_Color white{255, 255, 255, 255};
  // A line break needs the wrapping renderer even without a width; width 0 then breaks at newlines
  // only.
  bool wrapped = wrapWidth > 0 || s.find('\n') != std::string::npos;
  SDL_Surface* surf = wrapped ? TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)))
                              : TTF_RenderUTF8_Blended(font, s.c_str(), white);
  if (!surf) {
    Log::Error("Text: cannot render \"{}\" ({})", s, TTF_GetError());
    return nullptr;
  }
  Image image;
  std::string why;
  bool converted = SurfaceToImage(surf, image, why);
  SDL_FreeSurface(surf);
  if (!converted) {
    Log::Error("Text: cannot convert \"{}\" ({})", s, why);
    return nullptr;
  }

  if (entries_.size() >= kCapacity) {
    // The map entry goes first, because its key is read from the list node that is popped next.
    // This also ends the life of pointers Get returned for that text, unless the texture is shared
    // elsewhere.
    entries_.erase(lru_.back().key);
    lru_.pop_back();
  }
  lru_.push_front({key, Texture::Create(std::move(image))});
  entries_[key] = lru_.begin();
  return lru_.front().texture.get();
}

}  // namespace engine
