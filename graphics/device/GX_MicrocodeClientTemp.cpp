#include "graphics/device/GX_MicrocodeClientTemp.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <vector>

namespace {

constexpr int kMaximum = gxMicrocodeClientTemp_maximumVertices;

// Shared by every temporary client; made on first use.
struct StaticStorage {
  std::vector<mlVector4D> vertex = std::vector<mlVector4D>(kMaximum);
  std::vector<gxColor> colour = std::vector<gxColor>(kMaximum);
  std::vector<mlVector2D> texCoords = std::vector<mlVector2D>(kMaximum);
  unsigned short index[kMaximum] = {};
  // The identity strip: a length word, the indices 0 .. 1023 and a final 0.
  unsigned short fastPath[kMaximum + 2] = {};
  StaticStorage() {
    for (int i = 0; i < kMaximum; ++i) fastPath[i + 1] = static_cast<unsigned short>(i);
  }
};

StaticStorage& Storage() {
  static StaticStorage* storage = new StaticStorage();
  return *storage;
}

[[noreturn]] void TooManyVertices(const char* what, int count) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gxMicrocodeClientTemp: %d %s, more than the %d one draw holds\n", count, what, kMaximum));
  qorFatalErrorMinimal();
}

}  // namespace

const unsigned short* gxMicrocodeClientTemp_StaticIndex() {
  return Storage().index;
}

gxMicrocodeClientTemp::gxMicrocodeClientTemp(unsigned int primType, bool texCoords, bool unused)
    : gxMicrocodeClient(primType, texCoords, false, true, false), m_flag(unused) {}

// Every run, continuous or not, carries its length word: the packet builder reads the list as runs.
void gxMicrocodeClientTemp::StartPrimitive() {
  if (m_indexWords >= kMaximum) TooManyVertices("index words", m_indexWords + 1);
  m_lengthWord = m_indexWords;
  Storage().index[m_indexWords++] = 0;
  m_stripLength = 0;
  m_primitiveStarted = true;
}

void gxMicrocodeClientTemp::AddVertex(const gxPrimitiveVertex* v) {
  if (m_indexWords >= kMaximum) TooManyVertices("index words", m_indexWords + 1);
  StaticStorage& s = Storage();
  const int i = m_vertexCount;
  s.vertex[static_cast<std::size_t>(i)] = mlVector4D(v->x, v->y, v->z, 1.0f);
  s.colour[static_cast<std::size_t>(i)] = gxColor::FromPacked(v->colour);
  if (m_hasTexCoords) s.texCoords[static_cast<std::size_t>(i)] = mlVector2D(v->u, v->v);
  s.index[m_indexWords++] = static_cast<unsigned short>(i);
  ++m_vertexCount;
  ++m_stripLength;
}

void gxMicrocodeClientTemp::EndPrimitive() {
  if (m_primitiveStarted && m_vertices == nullptr) {
    Storage().index[m_lengthWord] = static_cast<unsigned short>(m_stripLength);
  }
  m_primitiveStarted = false;
}

void gxMicrocodeClientTemp::SetVertexArray(const gxPrimitiveVertex* vertices, int count) {
  if (count > kMaximum) TooManyVertices("records in a whole-array draw", count);
  m_vertices = vertices;
  m_vertexCount = count;
  m_stripLength = count;
  m_indexWords = count;
}

void gxMicrocodeClientTemp::PostRender() {
  StaticStorage& s = Storage();
  const unsigned short* strips = s.index;
  int stripWords = m_indexWords;
  if (m_vertices != nullptr) {
    // The identity strip cut to n: its length word, and a 0 after the n-th index (the index the old
    // length had cut off goes back).
    const int n = m_vertexCount;
    const int old = s.fastPath[0];
    if (old < kMaximum) s.fastPath[old + 1] = static_cast<unsigned short>(old);
    s.fastPath[0] = static_cast<unsigned short>(n);
    s.fastPath[n + 1] = 0;
    strips = s.fastPath;
    stripWords = n + 1;
  }
  if (stripWords <= 0 || m_vertexCount == 0) return;
  const int estimate = GetDataPacketSizeEstimateWords(0, stripWords, strips);
  std::uint32_t* out = gxPS2Internal_ReserveQuadwords((estimate + 3) / 4);
  const int words = AddStripVerts(out, strips, stripWords, 1, m_vertices, m_vertices ? nullptr : s.vertex.data(),
                                  m_vertices ? nullptr : s.colour.data(), nullptr,
                                  m_vertices ? nullptr : s.texCoords.data(), nullptr, false);
  // The packet ends on a quadword; what the estimate kept beyond it goes back to the list.
  currentVU1Task = out + (words + 3) / 4 * 4;
}
