// The head-up display's textures, by their path below the disc's root (without ".qtf"): the health gauge's
// bar "HUD/Charbar" and emblems "HUD/char_Hel", "HUD/char_Umb", the companion bar halves and glow
// "HUD/Bar_p1", "HUD/Bar_p3", the icon frame "HUD/GZ_C_COLsm", the empty slot "HUD/GZ_NON", the thirteen
// ability icons "HUD/GZ_...sm", the HQ faces and static and the collection counter "HUD/gizmcount". White
// where the HUD tints them.
#pragma once
#include "tools/texture/TL_TextureImages.h"

std::vector<tlNamedImage> tlHUDImages();
