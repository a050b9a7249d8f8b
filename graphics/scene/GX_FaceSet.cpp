/*
 * Stores, converts, measures and loads 16-bit vertex indices. The array is either a flat triangle
 * list or strips laid end to end, each a length followed by that many indices, so code that
 * changes vertices must step over the lengths. Loading replaces the array, checks its layout and
 * only then computes the bounds. First vertex, last vertex and reference count are cached; edits
 * to the indices reach them only through CalculateFirstAndLastVertex.
 */
#include "graphics/scene/GX_FaceSet.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "graphics/scene/GX_GenTriStrip.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Index arrays live in the normal pool, taken from the top.
constexpr int kFaceSetPoolSet = 32;
// The longest index array a file may carry.
constexpr int kFaceSetMaximumIndexCount = 1 << 20;
// A strip of n indices gives n - 2 triangles, so anything shorter would add zero or less to the
// triangle count.
constexpr int kFaceSetShortestStrip = 3;

// Gives null for a count of zero or less; otherwise the caller owns the array and must free it
// with delete[].
unsigned short* AllocateFaceSetIndices(int count) {
  if (count <= 0) return nullptr;
  qorMemoryAllocationContext context(kFaceSetPoolSet);
  return new unsigned short[static_cast<std::size_t>(count)];
}

// Calls visit(stripStart, length) for each strip of a strip array. Arrays read from files are checked
// before any walk; one built in memory is walked only as far as it goes (a last strip running past the
// end is cut there).
template <typename Visit>
void ForEachFaceSetStrip(const unsigned short* indices, int indexCount, Visit visit) {
  // The array {3, 0,1,2, 4, 2,1,3,4} has indexCount 9: visit(1, 3) moves `at` to 4, visit(5, 4)
  // moves it to 9 and the walk ends. A zero length still advances by one, so the loop always
  // finishes.
  int at = 0;
  while (at < indexCount) {
    const int length = std::min<int>(indices[at], indexCount - at - 1);
    visit(at + 1, length);
    at += length + 1;
  }
}

void ReportBadFaceSet(pkSerialiser& s, int offset, const char* check, int value) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gxFaceSet::Serialise: %s at offset %d: %s (%d)\n",
                                                              s.FileName().c_str(), offset, check, value));
  qorFatalErrorMinimal();
}

}  // namespace

gxFaceSet::gxFaceSet(PrimitiveType type) : m_primitiveType(type) {}

gxFaceSet::gxFaceSet(PrimitiveType type, const unsigned short* indices, int indexCount)
    : m_primitiveType(type),
      m_indices(AllocateFaceSetIndices(indexCount)),
      m_indexCount(indexCount > 0 ? indexCount : 0) {
  if (m_indexCount > 0)
    std::memcpy(m_indices, indices, sizeof(unsigned short) * static_cast<std::size_t>(m_indexCount));
  CalculateFirstAndLastVertex();
}

gxFaceSet::gxFaceSet(const gxFaceSet& other)
    : m_primitiveType(other.m_primitiveType),
      m_indices(AllocateFaceSetIndices(other.m_indexCount)),
      m_indexCount(other.m_indexCount),
      m_firstVertex(other.m_firstVertex),
      m_lastVertex(other.m_lastVertex),
      m_vertexReferenceCount(other.m_vertexReferenceCount) {
  if (m_indexCount > 0)
    std::memcpy(m_indices, other.m_indices, sizeof(unsigned short) * static_cast<std::size_t>(m_indexCount));
}

gxFaceSet::~gxFaceSet() {
  delete[] m_indices;
}

// Takes ownership of `indices`, which must come from new[] or be null. The cached bounds still
// describe the old array until they are recalculated.
void gxFaceSet::ReplaceArray(unsigned short* indices, int indexCount) {
  delete[] m_indices;
  m_indices = indices;
  m_indexCount = indexCount;
}

int gxFaceSet::GetTriangleCount() const {
  if (m_primitiveType == kTriangleList) return m_indexCount / 3;
  if (m_primitiveType != kTriangleStrips) return 0;
  int triangles = 0;
  // Degenerate triangles count too: strips of 3 and 4 indices give 1 + 2 = 3.
  ForEachFaceSetStrip(m_indices, m_indexCount, [&](int, int length) { triangles += length - 2; });
  return triangles;
}

void gxFaceSet::GetTriangleIndexArray(unsigned short* out) const {
  if (m_primitiveType == kTriangleList) {
    if (m_indexCount > 0) std::memcpy(out, m_indices, sizeof(unsigned short) * static_cast<std::size_t>(m_indexCount));
    return;
  }
  if (m_primitiveType != kTriangleStrips) return;
  // Here `out` needs room for 3 * GetTriangleCount() indices. A strip 5,6,7,8 comes out as 5,6,7
  // and then 6,8,7, the second triangle with its last two indices swapped.
  ForEachFaceSetStrip(m_indices, m_indexCount, [&](int start, int length) {
    const unsigned short* v = m_indices + start;
    for (int k = 0; k + 2 < length; ++k) {
      *out++ = v[k];
      // Odd triangles turn round so that every triangle keeps the strip's winding.
      *out++ = (k & 1) ? v[k + 2] : v[k + 1];
      *out++ = (k & 1) ? v[k + 1] : v[k + 2];
    }
  });
}

void gxFaceSet::GetTriangleIndexArray(int* out) const {
  // The 16-bit overload does the expansion into a temporary, which is then widened.
  const int count = 3 * GetTriangleCount();
  std::vector<unsigned short> narrow(static_cast<std::size_t>(count));
  GetTriangleIndexArray(narrow.data());
  for (int i = 0; i < count; ++i) out[i] = narrow[static_cast<std::size_t>(i)];
}

void gxFaceSet::TranslateIndexArray(int offset) {
  // Lengths share the array with the vertices and must not move: with offset 5, vertex 10 becomes
  // 15 while a length of 3 stays 3. Sums are kept modulo 65536.
  if (m_primitiveType == kTriangleStrips) {
    ForEachFaceSetStrip(m_indices, m_indexCount, [&](int start, int length) {
      for (int k = 0; k < length; ++k)
        m_indices[start + k] = static_cast<unsigned short>(m_indices[start + k] + offset);
    });
    return;
  }
  for (int i = 0; i < m_indexCount; ++i) m_indices[i] = static_cast<unsigned short>(m_indices[i] + offset);
}

// `map` needs an entry for each vertex index in use, and the mapped values must fit 16 bits. Strip
// lengths are not mapped.
void gxFaceSet::RemapIndexArray(const int* map) {
  if (m_primitiveType == kTriangleStrips) {
    ForEachFaceSetStrip(m_indices, m_indexCount, [&](int start, int length) {
      for (int k = 0; k < length; ++k) m_indices[start + k] = static_cast<unsigned short>(map[m_indices[start + k]]);
    });
  } else {
    for (int i = 0; i < m_indexCount; ++i) m_indices[i] = static_cast<unsigned short>(map[m_indices[i]]);
  }
  CalculateFirstAndLastVertex();
}

void gxFaceSet::CalculateFirstAndLastVertex() {
  // Starts as an empty range, so a set without vertices ends with its first vertex above its last.
  m_firstVertex = kNoFirstVertex;
  m_lastVertex = 0;
  m_vertexReferenceCount = 0;
  auto see = [&](int index) {
    if (index < m_firstVertex) m_firstVertex = index;
    if (index > m_lastVertex) m_lastVertex = index;
  };
  if (m_primitiveType == kTriangleList) {
    for (int i = 0; i < m_indexCount; ++i) see(m_indices[i]);
    m_vertexReferenceCount = m_indexCount;
  } else if (m_primitiveType == kTriangleStrips) {
    ForEachFaceSetStrip(m_indices, m_indexCount, [&](int start, int length) {
      for (int k = 0; k < length; ++k) see(m_indices[start + k]);
      m_vertexReferenceCount += length;
    });
  }
}

// A group is one triangle of a list or one whole strip.
int gxFaceSet::GetFaceGroupCount() const {
  if (m_primitiveType == kTriangleList) return m_indexCount / 3;
  if (m_primitiveType == kTriangleStrips) {
    int strips = 0;
    ForEachFaceSetStrip(m_indices, m_indexCount, [&](int, int) { ++strips; });
    return strips;
  }
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gxFaceSet::GetFaceGroupCount: primitive type %d\n", m_primitiveType));
  qorFatalErrorMinimal();
  return 0;
}

gxFaceGroup gxFaceSet::GetFaceGroup(int group) const {
  gxFaceGroup result = {m_indices, m_indexCount, 0, m_primitiveType};
  if (m_primitiveType == kTriangleList) {
    result.offset = 3 * group;
  } else if (m_primitiveType == kTriangleStrips) {
    // Strips vary in length, so the group is reached by hopping over those before it. The offset
    // points at the strip's length, not its first vertex: when the first strip has 3 indices,
    // group 1 starts at 4.
    int at = 0;
    for (int g = 0; g < group && at < m_indexCount; ++g) at += m_indices[at] + 1;
    result.offset = at;
  }
  return result;
}

void gxFaceSet::Optimise(bool respectWinding, bool secondFlag, const int* vertexPositionMap) {
  // The call works on copies of type and count, so the members still match the old array if it
  // returns null and nothing is adopted.
  gxFaceSet::PrimitiveType type = m_primitiveType;
  int count = m_indexCount;
  unsigned short* strips =
      GenTriStrip_Optimise(&type, &count, m_indices, respectWinding, secondFlag, vertexPositionMap);
  if (strips != nullptr) {
    ReplaceArray(strips, count);
    m_primitiveType = type;
  }
  CalculateFirstAndLastVertex();
}

// `d` counts strip triangles with a repeated vertex; they are taken off the triangles and the
// single-strip length, but not off the vertices. Strips 0,1,2 and 2,1,3,3 give t = 3 and d = 1: 2
// triangles, 7 vertices, 2 groups and a single-strip length of 3 + 2 - 1 = 4.
void gxFaceSet::GenerateStats(int* triangles, int* vertices, int* groups, int* stripperVersion,
                              int* singleStripLength) const {
  int t = 0, v = 0, g = 0, d = 0;
  if (m_primitiveType == kTriangleStrips) {
    ForEachFaceSetStrip(m_indices, m_indexCount, [&](int start, int length) {
      ++g;
      v += length;
      t += length - 2;
      const unsigned short* s = m_indices + start;
      for (int j = 2; j < length; ++j) {
        if (s[j - 2] == s[j - 1] || s[j - 1] == s[j] || s[j - 2] == s[j]) ++d;
      }
    });
  } else if (m_primitiveType == kTriangleList) {
    g = t = m_indexCount / 3;
    v = 3 * t;
  }
  const bool any = m_primitiveType == kTriangleList || m_primitiveType == kTriangleStrips;
  *triangles = t - d;
  *vertices = v;
  *groups = g;
  *singleStripLength = any ? t + 2 - d : 0;
  *stripperVersion = any ? GenTriStripVersion() : 0;
}

// Has to run before the strip walks, because ForEachFaceSetStrip would quietly cut an overlong
// last strip. The lengths must lead exactly to indexCount.
void gxFaceSet::CheckLoaded(pkSerialiser& s, int offset, int vertexCount) const {
  if (m_primitiveType == kTriangleList) {
    if (m_indexCount % 3 != 0) ReportBadFaceSet(s, offset, "list indexCount not a multiple of 3", m_indexCount);
  } else {
    int at = 0;
    while (at < m_indexCount) {
      const int length = m_indices[at];
      if (length < kFaceSetShortestStrip) ReportBadFaceSet(s, offset, "strip length below 3", length);
      if (length > m_indexCount - at - 1) ReportBadFaceSet(s, offset, "strip lengths miss indexCount", length);
      at += length + 1;
    }
  }
  if (vertexCount < 0) return;
  // The set's own bounds are not yet refreshed at this point and the method is const, so a copy
  // computes them.
  gxFaceSet bounds(*this);
  bounds.CalculateFirstAndLastVertex();
  // With 4 vertices the highest index allowed is 3. The reference test lets an empty set pass
  // against 0 vertices, since its last vertex is also 0.
  if (bounds.m_vertexReferenceCount > 0 && bounds.m_lastVertex >= vertexCount)
    ReportBadFaceSet(s, offset, "index at or past the vertex count", bounds.m_lastVertex);
}

void gxFaceSet::Serialise(pkSerialiser& s, int vertexCount) {
  const bool reading = s.Input();
  // Dropping the old array first makes the count start at 0 when reading.
  if (reading) ReplaceArray(nullptr, 0);
  s.BeginBlock("MeshFaceSet", nullptr);
  const int offset = s.Tell();
  gxSerialiseVersion(s, kVersion, kVersionAtMost);
  int count = m_indexCount;
  int type = m_primitiveType;
  gxSerialise(s, count, "indexCount");
  gxSerialise(s, type, "primitiveType");
  if (reading) {
    // Checked before the allocation, so a bad count from the file never sizes it.
    if (count < 0 || count > kFaceSetMaximumIndexCount)
      ReportBadFaceSet(s, offset, "indexCount outside 0..1048576", count);
    if (type != kTriangleList && type != kTriangleStrips) ReportBadFaceSet(s, offset, "primitiveType", type);
    m_primitiveType = static_cast<PrimitiveType>(type);
    ReplaceArray(AllocateFaceSetIndices(count), count);
    // Any index the read does not deliver stays 0, so the checks below work on defined values.
    if (count > 0) std::memset(m_indices, 0, sizeof(unsigned short) * static_cast<std::size_t>(count));
  }
  s.BeginBlock("IndexArray", nullptr);
  // Binary data moves as one run of 2 bytes per index; text goes index by index.
  if (s.Binary()) {
    if (m_indexCount > 0) s.SerialiseData(m_indices, 2 * m_indexCount);
  } else {
    for (int i = 0; i < m_indexCount; ++i) s.Serialise(m_indices[i]);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) {
    CheckLoaded(s, offset, vertexCount);
    CalculateFirstAndLastVertex();
  }
}
