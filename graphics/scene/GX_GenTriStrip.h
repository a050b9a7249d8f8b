// The triangle-strip generator: turns a triangle list or strips into strips, greedily, with a look-ahead
// over strip lengths, dropping degenerate triangles and keeping or ignoring the winding. Its output is the
// face set's strip layout (each strip's vertex count, then its indices), longest strip first.
#pragma once
#include "graphics/scene/GX_FaceSet.h"

// A new strip array (possibly of no entries) with *type set to strips and *count to its entry count; null
// for a type that is neither a list nor strips, which is fatal. `secondFlag` is not used. With a position
// map, a triangle whose vertices do not map to three different representatives is dropped.
unsigned short* GenTriStrip_Optimise(gxFaceSet::PrimitiveType* type, int* count, const unsigned short* indices,
                                     bool respectWinding, bool secondFlag, const int* vertexPositionMap);
// The generator's revision, from its banner.
int GenTriStripVersion();

extern const char* GenTriStrip_BuildVersion;
// Strips stop growing at this length.
extern int g_maxStripLen;
