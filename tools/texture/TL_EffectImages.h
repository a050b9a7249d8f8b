// The sample disc's effect and material textures, by their path below the disc's root (without ".qtf"): the
// creature effects' textures in "FXtxtr/", the impact marks "FXtxtr/ImpactMark_Dirt", "_Rock" and "_Metal" (its
// right half the glow) and the scorch "FXtxtr/Scorch", the pool's ripples "Textures/water", the crystal pillar's faint
// facets "Textures/crystal", the chrome's environment map
// "FXtxtr/chrome", the first episode's reflection map "reflections/amazon1", and the front end's: the warp
// tunnel's bands "FXtxtr/warptube" and the heroes' reflection map "reflections/hqref".
#pragma once
#include "tools/texture/TL_TextureImages.h"

#include <vector>

std::vector<tlNamedImage> tlEffectImages();
