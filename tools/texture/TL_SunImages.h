// The sun's textures, drawn from a short description ("NAME WIDTH HEIGHT SHAPE" a line, '#' starts a
// comment): white images whose brightness is their alpha, named "sky/NAME". Shapes: glow, spike, disc, ring.
#pragma once
#include "tools/texture/TL_TextureImages.h"

#include <string>
#include <vector>

// False with "line N: what" in `error` for a line of the wrong form, an unknown shape or a side that is not
// a power of two from 4 to 256.
bool tlSunImages(const std::string& description, std::vector<tlNamedImage>& images, std::string& error);
