// One precompiled draw of an (n + 1) x (n + 1) vertex grid whose positions live in an array someone else
// owns (a level of the ocean): the grid's colours and texture coordinates and the DMA chain that draws its n
// triangle strips. The chain refers to the arrays by address, so a change of positions is drawn as it is.
#pragma once
#include <cstdint>

class mlVector2D;
class mlVector4D;

class gxDynamicGrid {
 public:
  // Sets the grid's flat positions (u, v, 0) in `vertices`: rows of `stride` vertices, (n + 1) used.
  gxDynamicGrid(mlVector4D* vertices, int n, int stride);
  ~gxDynamicGrid();
  gxDynamicGrid(const gxDynamicGrid&) = delete;
  gxDynamicGrid& operator=(const gxDynamicGrid&) = delete;

  // 2n(n + 1): the vertices of its n strips.
  int GetStripVertexCount() const { return m_stripVertexCount; }
  // (n + 1) x stride entries each, in DMA memory.
  const std::uint32_t* GetColours() const { return m_colours; }
  const mlVector2D* GetTextureCoordinates() const { return m_textureCoordinates; }
  // The chain, to be called with gxDMATools::Render; `GetPacketWords` long.
  const std::uint32_t* GetPacket() const { return m_packet; }
  int GetPacketWords() const { return m_packetWords; }

 private:
  int m_stripVertexCount;
  std::uint32_t* m_colours;
  mlVector2D* m_textureCoordinates;
  std::uint32_t* m_packet;
  int m_packetWords;
};
