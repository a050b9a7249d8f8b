// The engine's VU1 programs as they sit in the program image: one block per program, of its size in
// quadwords, that MPG transfers copy into micro memory. Each is served by a C++ microprogram of its name.
#pragma once
#include <cstdint>

struct gxPS2_MicrocodeImage {
  const char* name;
  int sizeQW;
  const std::uint32_t* image;  // 16-byte aligned, inside the program image
};

// The engine's programs in table order.
int gxPS2_GetMicrocodeImageCount();
const gxPS2_MicrocodeImage& gxPS2_GetMicrocodeImage(int index);
// The program named `name`, or null.
const gxPS2_MicrocodeImage* gxPS2_FindMicrocodeImage(const char* name);
