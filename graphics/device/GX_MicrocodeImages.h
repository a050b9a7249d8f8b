// The engine's VU1 programs as they sit in the program image: one block per program, of its size in
// quadwords, that MPG transfers copy into micro memory. Each is served by a C++ microprogram of its name.
#pragma once
#include <cstddef>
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

// A program's name and size in quadwords, as a table of programs lists it.
struct gxPS2_MicrocodeProgramSize {
  const char* name;
  int sizeQW;
};

// The quadwords a table's programs take together.
template <std::size_t N>
constexpr int gxPS2_MicrocodeTotalQuadwords(const gxPS2_MicrocodeProgramSize (&programs)[N]) {
  int total = 0;
  for (const gxPS2_MicrocodeProgramSize& p : programs) total += p.sizeQW;
  return total;
}

// Lays the `count` programs out one after another from `words` (room for their total, 16-byte aligned), each
// block made for the program of its name, and fills `images` in table order.
void gxPS2_LayOutMicrocodeImages(const gxPS2_MicrocodeProgramSize* programs, int count, std::uint32_t* words,
                                 gxPS2_MicrocodeImage* images);
