// The front end's information-panel and option textures, by their path below the disc's root (without
// ".qtf"): the panel box's fill "UserInterface/Textures/corner2" and border "corner3" (a rounded corner in
// the upper right quarter, edges in the other quarters), the four page icons "GZ_HEL" (a figure), "GZ_MIN"
// (a small robot), "GZ_LEV" (a globe) and "GZ_WRP" (a gate ring), and the controller picture "controller"
// (the pad in rows 0 to 159, six button icons in rows 192 to 255). White where the screens tint them.
#pragma once
#include "tools/texture/TL_TextureImages.h"

std::vector<tlNamedImage> tlPanelImages();
