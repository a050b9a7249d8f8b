// The sample disc's effect and material textures, by their path below the disc's root (without ".qtf"): the
// creature effects' textures in "FXtxtr/", the pool's ripples "Textures/water", the crystal pillar's faint
// facets "Textures/crystal", the chrome's environment map
// "FXtxtr/chrome" and the first episode's reflection map "reflections/amazon1".
#pragma once
#include "tools/texture/TL_TextureImages.h"

#include <vector>

std::vector<tlNamedImage> tlEffectImages();
