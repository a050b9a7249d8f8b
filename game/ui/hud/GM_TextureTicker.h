// A gauge drawn as a strip of quadrilaterals along a list of edges (outer vertex A, inner vertex B, each
// with position, packed colour and texture coordinates in the device's 2-D space, y down). Drawing between
// two fractions of the length fills the strip from the first to the second, cutting the end quadrilaterals.
// The owner writes the edges; drawing allocates nothing and sends one triangle strip per quadrilateral.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

class mlVector2D;

class gmTextureTicker {
 public:
  struct Edge {
    gxPrimitiveVertex a;
    gxPrimitiveVertex b;
  };

  explicit gmTextureTicker(int count);
  ~gmTextureTicker();
  gmTextureTicker(const gmTextureTicker&) = delete;
  gmTextureTicker& operator=(const gmTextureTicker&) = delete;

  int GetCount() const { return m_count; }
  Edge& GetEdge(int index) { return m_edges[index]; }
  const Edge& GetEdge(int index) const { return m_edges[index]; }
  // Writes the colour into both vertices of every edge, or of one.
  void SetColour(std::uint32_t colour);
  void SetEdgeColour(int index, std::uint32_t colour);

  // The strip from `from` to `to` (each clamped to 0..1; nothing unless from < to), with `uvOffset` added
  // to every vertex's texture coordinates. The caller sets texture and states.
  void Render(float from, float to, const mlVector2D& uvOffset) const;

 private:
  int m_count;
  Edge* m_edges;
};
