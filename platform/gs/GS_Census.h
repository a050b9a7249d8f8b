// Where the rasteriser's pixels go: for each way of drawing (the kind of primitive, the path that draws it and the
// state it draws with) the primitives and the pixels they cover, beside the pictures the display showed. Counted
// only while on: when the host's "ROBOTS_GS_CENSUS" setting names a file, the process counts from the refresh that
// "ROBOTS_GS_CENSUS_FROM" names (0 without it) and writes the table to the file when it ends.
#pragma once

#include <cstdint>
#include <string>

namespace platform::gs {

// The drawing state a way names, as each path reads it.
struct GS_CensusState {
  const char* primitive = "";  // "triangle", "sprite", "line", …
  const char* path = "";       // the code that draws its pixels
  int framePsm = 0;
  int texturePsm = -1;  // -1: untextured
  const char* filter = "";
  bool blend = false, fog = false, alphaTest = false;
  int depthTest = -1;  // ZTST, -1 without a depth buffer
  int depthPsm = 0;
  bool depthWrite = false;
  bool wholeScissor = false;  // covers the whole scissor rectangle: a full-screen pass
};

class GS_Census {
 public:
  // True while counting: the drawing paths ask before they work out what to count.
  static bool On() { return on_; }

  // Counts one primitive of `pixels` pixels drawn the way `way` names (only the thread that drives the synthesiser
  // calls it).
  static void Count(const std::string& way, std::int64_t pixels);
  static void Count(const GS_CensusState& state, std::int64_t pixels);
  // The way's name: "triangle quads32 | CT32 <- CT32 bilinear | blend depth>= zwrite".
  static std::string Name(const GS_CensusState& state);
  // One displayed picture of width × height pixels.
  static void Refresh(int width, int height);

  // Counting from refresh `from` on (tests and the setting above); Stop ends it and forgets the counts.
  static void Start(int from);
  static void Stop();

  // The table: "refreshes N", "picture W H", then one line per way, most pixels first:
  // "<pixels> <primitives> <way>".
  static std::string Report();

 private:
  static inline bool on_ = false;
};

}  // namespace platform::gs
