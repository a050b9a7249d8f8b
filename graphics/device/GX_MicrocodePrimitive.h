// Streams triangle strips and sprites straight into the current display list as VU1 batches for the
// renderer program: each strip opens a batch of at most 28 vertices (a longer one continues in the next
// batch with its last two vertices repeated), sprites go eight to a batch.
#pragma once
#include "graphics/device/GX_RenderDevicePrimitive.h"

#include <cstdint>

class mlVector2D;
class mlVector3D;

class gxMicrocodePrimitive : public gxRenderDevicePrimitive {
 public:
  // Batches one chunk of the display list holds before the builder opens another.
  static constexpr int kMaximumChunkBatches = 1024;

  virtual void PrimitiveStartSpriteSet() = 0;
  virtual void PrimitiveEndSpriteSet();
  virtual void PrimitiveAddSpriteVertex(const mlVector3D* position, unsigned int colour, float size);
  virtual void PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size);
  void PrimitiveStartTriStrip() override;
  void PrimitiveEndTriStripSet() override;
  virtual void PrimitiveAddTriStripVertex(const mlVector3D* position, unsigned int colour, const mlVector2D* uv);
  void PrimitiveAddTriStripVertex(float x, float y, float z, unsigned int colour, float u, float v) override;
  // Draws the vertices of the chunk just closed again (a DMA REF over its data).
  virtual void PrimitiveReRender();

  // Opens the chunk: its tag (renderer call), the GIF templates, the write cycle and the Q column.
  void PrimitiveStart();
  // The set's kind while one is open.
  bool IsSpriteSet() const { return m_sprites; }

  // Where the next four strip vertices of the open batch go, for callers that write them in the batcher's own
  // formats: three position words per vertex (x, y, z), one colour word (bytes R, G, B, A, each halved) and
  // two texture-coordinate words (u, v). StartTriStripUnpack opens the group at the batch's vertex count;
  // AdvanceTriStripVertices counts the vertices written into it (at most four, within the batch's room).
  struct TriStripGroup {
    std::uint32_t* positions;
    std::uint32_t* colours;
    std::uint32_t* uvs;
  };
  TriStripGroup StartTriStripUnpack();
  // A texture coordinate in the form a group's texture-coordinate words hold it (the renderer reads them as
  // fractions stored under the texture row).
  static float StoredTexCoord(float c);
  void AdvanceTriStripVertices(int count) { m_batchVertices += count; }

 protected:
  // For the derived class: the kind of the set PrimitiveStart opens.
  void SetSpriteSet(bool sprites) { m_sprites = sprites; }

 private:
  struct Vertex {
    float x, y, z;
    unsigned int colour;
    float u, v;
  };
  void OpenChunk();
  // The chunk's set-up: the two GIF tag templates, the write cycle of one vertex, Q from the column.
  void StartVIFPacket(const std::uint64_t templates[4], std::uint32_t writeCycle);
  void StartTriStripVIFPacket();
  void StartSpriteVIFPacket();
  void OpenBatch();
  void CloseBatch();
  void CloseChunk();
  void EndSet();
  void Reserve(int words);
  void Word(std::uint32_t w) { *m_at++ = w; }

  std::uint32_t* m_at = nullptr;
  std::uint32_t* m_chunk = nullptr;
  std::uint32_t* m_lastChunk = nullptr;
  int m_lastChunkQuadwords = 0;
  std::uint32_t* m_batch = nullptr;      // the batch's ITOP word
  std::uint32_t* m_countWord = nullptr;  // the header element filled at close
  std::uint32_t* m_groupData = nullptr;  // the current group's reserved room
  int m_buffer = 0;
  int m_batchVertices = 0;
  int m_chunkBatches = 0;
  bool m_sprites = false;
  bool m_open = false;
  Vertex m_last[2] = {};
};
