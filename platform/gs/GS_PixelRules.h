// The per-pixel rules the general pixel path and the rectangle path share: what a pixel that failed the alpha
// test still writes, and the blend equation. Header-only.
#pragma once
#include <algorithm>

namespace platform::gs {

// What a pixel that failed the alpha test (TEST.AFAIL `afail`) still writes; false when nothing.
[[gnu::always_inline]] inline bool gsAlphaFailWrites(int afail, bool& writeFrame, bool& writeDepth, bool& writeAlpha) {
  switch (afail) {
    case 0:
      return false;
    case 1:  // frame only
      writeDepth = false;
      break;
    case 2:  // depth only
      writeFrame = false;
      break;
    default:  // colour without alpha
      writeDepth = false;
      writeAlpha = false;
      break;
  }
  return true;
}

// ((A - B) * C >> 7) + D of ALPHA's selectors over the source and destination colour channels, clamped
// (COLCLAMP) or wrapped to 8 bits.
[[gnu::always_inline]] inline int gsBlend(int a, int b, int c, int d, int fix, bool clamp, int cs, int cd, int as,
                                          int ad) {
  const int values[3] = {cs, cd, 0};
  const int factor = c == 0 ? as : c == 1 ? ad : fix;
  const int v = (((values[a == 3 ? 2 : a] - values[b == 3 ? 2 : b]) * factor) >> 7) + values[d == 3 ? 2 : d];
  return clamp ? std::clamp(v, 0, 255) : v & 0xFF;
}

// True when ALPHA's selectors give the source colour back whatever the destination holds: (Cs - 0) × FIX 128 >> 7
// + 0, for source channels of 0 … 255 (as the texture function and fog leave them). Such a blend draws as no blend.
[[gnu::always_inline]] inline bool gsBlendKeepsSource(int a, int b, int c, int d, int fix) {
  return a == 0 && b >= 2 && c == 2 && fix == 128 && d >= 2;
}

}  // namespace platform::gs
