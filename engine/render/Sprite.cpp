/*
 * Finds sprite files by name, loads them, and tests sprites for a single flat colour.
 * LoadSpriteFile looks for the text grid first and the PNG second; a grid is parsed with the
 * palette that LoadGamePalette hands out. Either way assetName is set only once the sprite exists.
 * Parsed palettes stay in a static map keyed by path, so callers share them.
 */
#include "engine/render/Sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/runtime/Application.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, IntRect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_unique<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // size() divides by this, so zero, a negative number or NaN falls back to 100.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

std::unique_ptr<Sprite> Sprite::FromImage(Image image, Vector2 pivot, float pixelsPerUnit) {
  IntRect rect{0, 0, image.width, image.height};
  return Create(Texture::Create(std::move(image)), rect, pivot, pixelsPerUnit);
}

bool Sprite::IsOneFlatColour(Color* colour) const {
  if (!texture) return false;
  const Image& img = texture->image();
  const uint8_t* first = nullptr;
  // Only the part of the rect inside the image is visited: x = -2 with w = 10 covers columns 0 to
  // 7 of a wide enough image.
  for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.h, img.height); ++y)
    for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.w, img.width); ++x) {
      const uint8_t* p = img.At(x, y);
      if (p[3] == 0) continue;
      // The first visible pixel is the reference. All four bytes must match it, so a difference in
      // alpha alone also means not flat.
      if (!first) first = p;
      else if (!std::equal(p, p + 4, first)) return false;
    }
  if (first && colour) *colour = {first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
  return first != nullptr;
}

std::string FlatColourFault(const Sprite& sprite) {
  Color c;
  if (!sprite.IsOneFlatColour(&c)) return "";
  // Rounding undoes the division by 255 in IsOneFlatColour; truncating could land one below the
  // original byte.
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return fmt::format(
      "sprite '{}' is one flat colour (#{:02X}{:02X}{:02X}{:02X}); shade it, a tile, character or prop frame needs "
      "texture",
      sprite.assetName, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

namespace {
std::string SpriteBase(const std::string& name) { return Application::ContentDirectory() + "/sprites/" + name; }

bool ReadWhole(const std::string& path, std::string& content) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
  std::fclose(f);
  return true;
}
}  // namespace

std::string GamePalettePath() { return Application::ContentDirectory() + "/sprites/Palette.txt"; }

bool LoadGamePalette(const NamedColours*& out, std::string& error) {
  struct Read {
    std::string content;
    bool parsed = false;
    NamedColours colours;
    std::string error;
  };
  // Read again on every call (a few kilobytes), parsed again only when the text changed.
  static std::map<std::string, Read> byPath;
  const std::string path = GamePalettePath();
  std::string content, readError;
  std::error_code ec;
  // A missing file is no error: content stays empty and parses to an empty palette.
  if (std::filesystem::exists(path, ec) && !ReadWhole(path, content)) readError = path + ": cannot be read";
  // Map nodes do not move, so the pointer handed out below survives later insertions, but a new
  // parse changes the colours behind it.
  Read& r = byPath[path];
  if (!r.parsed || r.content != content || !readError.empty()) {
    r = Read{content, true, {}, readError};
    if (readError.empty()) ParseNamedColours(content, path, r.colours, r.error);
  }
  // Set on failure too; after a parse error it holds the colours read before the faulty line.
  out = &r.colours;
  error = r.error;
  return error.empty();
}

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
  // Once the text file exists the PNG is not tried, even if the text cannot be read or parsed.
  if (std::filesystem::exists(text, ec)) {
    std::string content;
    if (!ReadWhole(text, content)) {
      error = text + ": cannot be read";
      return nullptr;
    }
    const NamedColours* named = nullptr;
    std::string paletteError;
    LoadGamePalette(named, paletteError);  // a malformed palette is reported once by the data check
    auto s = ParseSpriteText(content, text, error, named);
    // A broken palette can be why a colour name was not found, so the message carries both errors.
    if (!s && !paletteError.empty()) error += " (and " + paletteError + ")";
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
