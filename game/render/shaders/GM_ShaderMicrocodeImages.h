// The game's VU1 programs as they sit in the program image: one block per program, of its size in
// quadwords, served on VU1 by the host program of its name.
#pragma once
#include "graphics/device/GX_MicrocodeImages.h"

// The game's programs in table order.
int gmShaderMicrocode_GetImageCount();
const gxPS2_MicrocodeImage& gmShaderMicrocode_GetImage(int index);
// The program named `name` among the game's and then the engine's, or null.
const gxPS2_MicrocodeImage* gmShaderMicrocode_FindImage(const char* name);
