// What a mesh class reports about the geometry it produced while it was optimised: two words that the
// optimiser's caller receives back.
#pragma once

struct gxGeometryDescription {
  unsigned int words[2];
};

inline void gxGeometryDescriptionReset(gxGeometryDescription& description) {
  description.words[0] = 0;
  description.words[1] = 0;
}

// Adds b's count to a's.
inline void gxGeometryDescriptionAccumulate(gxGeometryDescription& a, const gxGeometryDescription& b) {
  a.words[0] += b.words[0];
}
