#pragma once
// Copies an SDL surface of any format into an RGBA image.
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

// False (with SDL's error in `error`) when the surface cannot be converted.
bool SurfaceToImage(SDL_Surface* surface, Image& out, std::string& error);

}  // namespace engine
