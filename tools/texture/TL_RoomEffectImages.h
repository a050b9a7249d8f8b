// The front-end room's effect textures, by their path below the disc's root (without ".qtf"): the warp
// tunnel's three layers "FXtxtr/warp_smog01" (soft smoke), "FXtxtr/lighting_zap0A03" (bolts) and
// "FXtxtr/envMap23hairline" (fine streaks); and in "Textures/" the companion console's team badges
// "GZ_C_01" to "GZ_C_05", the twelve ability icons "GZ_ARM" .. "GZ_VIS", the empty, not-found and spare icons
// "GZ_EMP", "GZ_UNF", "GZ_OUT", the loadout buttons' "Tabby" and "Tabby2", and "LITTLECRAPPY", the stand-in
// that the room's screen-texture surfaces carry until the front end's screen texture replaces it.
#pragma once
#include "tools/texture/TL_TextureImages.h"

std::vector<tlNamedImage> tlRoomEffectImages();
