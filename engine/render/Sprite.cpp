#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/runtime/Application.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, IntRect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_unique<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

std::unique_ptr<Sprite> Sprite::FromImage(Image image, Vector2 pivot, float pixelsPerUnit) {
  IntRect rect{0, 0, image.width, image.height};
  return Create(Texture::Create(std::move(image)), rect, pivot, pixelsPerUnit);
}

namespace {
std::string SpriteBase(const std::string& name) { return Application::ContentDirectory() + "/sprites/" + name; }
}  // namespace

std::string SpritePath(const std::string& name) {
  std::string text = SpriteBase(name) + ".sprite.txt";
  if (std::filesystem::exists(text)) return text;
  std::string png = SpriteBase(name) + ".png";
  if (std::filesystem::exists(png)) return png;
  return text;
}

std::unique_ptr<Sprite> LoadSpriteFile(const std::string& name, std::string& error) {
  const std::string text = SpriteBase(name) + ".sprite.txt";
  const std::string png = SpriteBase(name) + ".png";
  std::error_code ec;
  if (std::filesystem::exists(text, ec)) {
    std::string content;
    if (FILE* f = std::fopen(text.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
      std::fclose(f);
    } else {
      error = text + ": cannot be read";
      return nullptr;
    }
    auto s = ParseSpriteText(content, text, error);
    if (s) s->assetName = name;
    return s;
  }
  if (std::filesystem::exists(png, ec)) {
    Image image;
    if (!Image::LoadPng(png, image, error)) return nullptr;
    auto s = Sprite::FromImage(std::move(image));
    s->assetName = name;
    return s;
  }
  error = "sprite '" + name + "': missing file " + text + " (nor " + png + ")";
  return nullptr;
}

}  // namespace engine
