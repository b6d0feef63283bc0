// Sprite text grids, data/sprites/<name>.sprite.txt: pixel art authored and
// reviewed as text.
//
//   # a comment: any line whose first non-blank character is '#'
//   pixelsPerUnit: 16        (optional, default 100)
//   pivot: 0.5 0             (optional, fractions of the size from the bottom-left; default 0.5 0.5)
//   palette:                 (one character and its colour per line)
//     . transparent
//     R #FF0000
//     k #000000C0            (#RRGGBB or #RRGGBBAA)
//     g meadow_grass         (or a name from the game palette, data/sprites/Palette.txt)
//   rows:                    (the pixels, top row first, all rows equally wide)
//     ..RR..
//     .RkkR.
//
// Instead of palette and rows a file may name a PNG beside it:
//   image: hero_sheet.png
//   rect: 0 0 32 32          (optional: x y width height in pixels, from the top-left)
//
// Palette characters are single printable characters other than '#' and
// space. Blank lines are ignored. Every fault is an error naming the file
// and the line.
//
// The game palette, data/sprites/Palette.txt, names the colours the game's
// art shares, one a line: a name, a space and a colour (#RRGGBB or
// #RRGGBBAA); '#' lines are comments.
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/render/Sprite.h"

namespace engine {

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool ParseColour(const std::string& text, Color& out) {
  if (text == "transparent") {
    out = Color::clear();
    return true;
  }
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  unsigned v = 0;
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  v = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
  if (text.size() == 7) v = (v << 8) | 0xff;
  out = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
  return true;
}

// Reads exactly `n` numbers from `text`.
template <typename T>
bool ReadNumbers(const std::string& text, T* out, int n) {
  std::istringstream in(text);
  for (int i = 0; i < n; ++i)
    if (!(in >> out[i])) return false;
  std::string rest;
  return !(in >> rest);
}

// A colour written out, or a name of the game palette.
bool ResolveColour(const std::string& text, const NamedColours* named, Color& out) {
  if (ParseColour(text, out)) return true;
  if (!named) return false;
  auto it = named->find(text);
  if (it == named->end()) return false;
  out = it->second;
  return true;
}

}  // namespace

bool ParseNamedColours(const std::string& text, const std::string& file, NamedColours& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t gap = line.find_first_of(" \t");
    const std::string name = line.substr(0, gap);
    const std::string colour = gap == std::string::npos ? "" : Trim(line.substr(gap));
    Color c;
    if (colour.empty() || !ParseColour(colour, c) || colour == "transparent") {
      error = file + ":" + std::to_string(lineNo) + ": expected a name, a space and a colour (#RRGGBB or #RRGGBBAA)";
      return false;
    }
    if (!out.emplace(name, c).second) {
      error = file + ":" + std::to_string(lineNo) + ": colour '" + name + "' is named twice";
      return false;
    }
  }
  return true;
}

std::unique_ptr<Sprite> ParseSpriteText(const std::string& text, const std::string& file, std::string& error,
                                        const NamedColours* named) {
  enum class Section { None, Palette, Rows } section = Section::None;
  auto fail = [&](int line, const std::string& msg) {
    error = file + ":" + std::to_string(line) + ": " + msg;
    return nullptr;
  };
  float ppu = 100;
  Vector2 pivot{0.5f, 0.5f};
  std::map<char, Color> palette;
  std::vector<std::string> rows;
  std::vector<int> rowLines;
  std::string imageFile;
  int imageLine = 0;
  IntRect rect{};
  bool hasRect = false;

  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t colon = line.find(':');
    std::string key = colon == std::string::npos ? "" : Trim(line.substr(0, colon));
    std::string value = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
    static const char* kKeys[] = {"pixelsPerUnit", "pivot", "palette", "rows", "image", "rect"};
    bool isKey = false;
    for (const char* k : kKeys) isKey = isKey || key == k;
    if (!isKey && section == Section::None) {
      if (colon != std::string::npos) return fail(lineNo, "unknown setting '" + key + "'");
      return fail(lineNo, "expected a setting (pixelsPerUnit, pivot, palette, rows, image, rect)");
    }
    if (isKey) {
      section = Section::None;
      if (key == "pixelsPerUnit") {
        if (!ReadNumbers(value, &ppu, 1) || ppu <= 0) return fail(lineNo, "pixelsPerUnit must be a positive number");
      } else if (key == "pivot") {
        float p[2];
        if (!ReadNumbers(value, p, 2)) return fail(lineNo, "pivot must be two numbers, x and y");
        pivot = {p[0], p[1]};
      } else if (key == "palette") {
        if (!value.empty()) return fail(lineNo, "palette entries go on the lines below 'palette:'");
        section = Section::Palette;
      } else if (key == "rows") {
        if (!value.empty()) return fail(lineNo, "rows go on the lines below 'rows:'");
        section = Section::Rows;
      } else if (key == "image") {
        if (value.empty()) return fail(lineNo, "image needs a file name");
        imageFile = value;
        imageLine = lineNo;
      } else if (key == "rect") {
        int r[4];
        if (!ReadNumbers(value, r, 4) || r[2] <= 0 || r[3] <= 0)
          return fail(lineNo, "rect must be four integers: x y width height");
        rect = {r[0], r[1], r[2], r[3]};
        hasRect = true;
      }
      continue;
    }
    if (section == Section::Palette) {
      char c = line[0];
      std::string colour = Trim(line.substr(1));
      if (line.size() < 2 || (line[1] != ' ' && line[1] != '\t'))
        return fail(lineNo, "a palette entry is one character, a space and a colour");
      Color col;
      if (!ResolveColour(colour, named, col))
        return fail(lineNo, "bad colour '" + colour + "' (expected #RRGGBB, #RRGGBBAA, transparent or a name of " +
                                "the game palette)");
      if (palette.count(c)) return fail(lineNo, std::string("palette character '") + c + "' is given twice");
      palette[c] = col;
      continue;
    }
    // Rows.
    if (!rows.empty() && line.size() != rows.front().size())
      return fail(lineNo, "row " + std::to_string(rows.size() + 1) + " is " + std::to_string(line.size()) +
                              " characters wide, the first row is " + std::to_string(rows.front().size()));
    rows.push_back(line);
    rowLines.push_back(lineNo);
  }

  if (!imageFile.empty()) {
    if (!rows.empty() || !palette.empty())
      return fail(imageLine, "a sprite has either an image or a palette and rows, not both");
    std::string err;
    if (!Assets::CheckName(imageFile, err)) return fail(imageLine, err);
    std::string path = (std::filesystem::path(file).parent_path() / imageFile).string();
    Image image;
    if (!Image::LoadPng(path, image, err)) return fail(imageLine, err);
    if (!hasRect) rect = {0, 0, image.width, image.height};
    // Compared by what is left of the image, so a rect near the int range cannot overflow.
    if (rect.x < 0 || rect.y < 0 || rect.w > image.width - rect.x || rect.h > image.height - rect.y)
      return fail(imageLine, "rect lies outside the " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height) + " image");
    return Sprite::Create(Texture::Create(std::move(image)), rect, pivot, ppu);
  }
  if (rows.empty()) {
    error = file + ": no rows of pixels";
    return nullptr;
  }
  Image image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      auto it = palette.find(rows[y][x]);
      if (it == palette.end())
        return fail(rowLines[y], std::string("unknown palette character '") + rows[y][x] + "' in column " +
                                     std::to_string(x + 1));
      image.Set(static_cast<int>(x), static_cast<int>(y), it->second);
    }
  return Sprite::FromImage(std::move(image), pivot, ppu);
}

}  // namespace engine
