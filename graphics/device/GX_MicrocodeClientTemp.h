// A microcode client built on the stack for one immediate draw: it collects vertices (or takes a whole
// array of primitive-vertex records) into shared static storage and writes their packet inline into the
// display list when it renders.
#pragma once
#include "graphics/device/GX_MicrocodeClient.h"

// Vertices one draw can hold: the static arrays and the identity strip are this long.
inline constexpr int gxMicrocodeClientTemp_maximumVertices = 1024;

class gxMicrocodeClientTemp : public gxMicrocodeClient {
 public:
  gxMicrocodeClientTemp(unsigned int primType, bool texCoords, bool unused);

  // Opens a strip (or a run of points, lines or sprites).
  void StartPrimitive();
  void AddVertex(const gxPrimitiveVertex* vertex);
  void EndPrimitive();
  // The whole-array path: `count` records drawn as one strip, in place of StartPrimitive/AddVertex/
  // EndPrimitive. More records than the identity strip holds is fatal.
  void SetVertexArray(const gxPrimitiveVertex* vertices, int count);
  void PostRender() override;

  int GetVertexCount() const { return m_vertexCount; }
  int GetIndexWords() const { return m_indexWords; }

 private:
  const gxPrimitiveVertex* m_vertices = nullptr;
  int m_vertexCount = 0;
  int m_stripLength = 0;
  int m_indexWords = 0;
  int m_lengthWord = 0;
  bool m_flag = false;
  float m_colour[4] = {};
  bool m_primitiveStarted = false;
};

// The shared run list of the collected vertices (a length, then that many indices).
const unsigned short* gxMicrocodeClientTemp_StaticIndex();
