// Two VU1 helpers for code that prepares its own DMA chains: calling such a chain from the display list,
// and building the chain that draws a regular vertex grid as triangle strips through the renderer program.
#pragma once
#include <cstdint>

class mlVector2D;
class mlVector4D;

class gxDMATools {
 public:
  // Appends one quadword at the display list's write pointer: DMA CALL of `chain`, MSCAL 0, FLUSH.
  static void Render(const std::uint32_t* chain);

  // Words of the chain SendVertexDataToVU1FromGrid writes for the grid (exact). `perVertexData` is whether
  // colours or normals are sent, `textureCoordinates` whether texture coordinates are.
  static int GetGridChainWords(int columns, int rows, bool perVertexData, bool textureCoordinates);

  // Writes at `out` (room for `capacityWords` words; too little is fatal before anything is written) the
  // chain of a grid of `rows` x `columns` vertices (row r, column c at r x rowStride + c): the strips between
  // each pair of rows, in batches of up to 13 columns that share an edge column. Colours win over normals;
  // either, and the texture coordinates, may be null. The chain refers to the arrays by address, so each
  // row must hold whole quadwords past its last column (colours: up to 3 extra, texture coordinates 1).
  // Returns the end of the written chain.
  static std::uint32_t* SendVertexDataToVU1FromGrid(std::uint32_t* out, int capacityWords, const mlVector4D* positions,
                                                    const mlVector4D* normals, const std::uint32_t* colours,
                                                    const mlVector2D* textureCoordinates, int columns, int rowStride,
                                                    int rows);
};
