// Builds the VU1 vertex packets of the renderer program from strips of indexed vertices: batches of at most
// N vertices in three rotating buffers, chunks of at most 127 batches, positions and texture coordinates as
// 16-bit fractions. The base draws a packet it is given; the permanent client keeps one for a mesh.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>

class gxColor;
class mlVector4D;
class gxTextureNative_Playstation2_Notify;
struct gxPrimitiveVertex;

// Where the iterator of a geometry set finds any vertex of its packet (13 words; 0 and 1 belong to the
// geometry-set builder, the rest the packet builder fills; offsets in 32-bit words from the packet start).
struct gxPS2VertexDescriptor {
  enum Word : int {
    kGeometrySet = 0,
    kPacket = 1,
    kHeaderWords = 2,
    kWordsPerBatch = 3,
    kExtraWordsPerGroup = 4,
    kExtraWordsPerChunk = 5,
    kBatchesPerGroup = 6,
    kVerticesPerBatch = 7,
    kVerticesPerGroup = 8,
    kColourOffset = 9,
    kTexCoordOffset = 10,
    kVertexCount = 11,
    kBatchCount = 12,
    kWordCount = 13,
  };
  std::uint32_t words[kWordCount];
};

struct gxMeshVertexTweenDeviceInfo;
struct gxMeshEnvelopePatchInfo;
class gxVertexSet;

// Compile state set around one geometry set's construction and read by the packet builder: the vertex set
// being compiled, whether texture coordinates may be shifted by whole repeats in U and V, the tween being
// compiled (its target positions go beside the base ones).
extern gxVertexSet* g_glintorInternal_currentOptimisationVertexSet;
extern bool g_normaliseTextureU;
extern bool g_normaliseTextureV;
extern const gxMeshVertexTweenDeviceInfo* g_glintorInternal_currentMeshVertexTweenBeingCompiled;
// The skinned patch being compiled (null otherwise), its bone slots' matrices and their count (which keeps
// its last value).
extern const gxMeshEnvelopePatchInfo* g_glintorInternal_currentMeshEnvelopeBeingCompiled;
extern const int* g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping;
extern int g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneCount;
// The attribute word of a vertex set, from the library that makes them (the builder sits below it).
extern unsigned int (*g_ps2VertexSetAttributesReader)(const gxVertexSet* set);
// Vertex colours whose channels all lie this close together go as one luminance byte (32-bit colour).
extern float g_monoConversionTintThreshold;

// The packet builder fills the descriptor made current here (null: none).
extern gxPS2VertexDescriptor* s_geoSetDescriptor;
// Vertices (repeated ones included) and batches of the last AddStripVerts.
extern int g_lastMicrocodeClientStripVertCount;
extern int g_lastMicrocodeClientStripCount;
extern int g_lastMicrocodeClientPermanentMemorySize;
// With normals and colours both asked for, drop the normals instead of the colours.
extern bool g_ps2VertexColorNukesNormals;
// Position compression: p, 2^p / 32767 and 2^(p - 10) / 32767.
extern int g_gxVertexCompressionPowerOfTwo;
extern float g_gxVertexDecompressionScale;
extern float g_gxVertexDecompressionScaleRadius;
void gxPS2Internal_SetPositionCompressionRange(float range);
std::int16_t gxPS2Internal_FloatToSignedFraction16(float x);
std::int16_t gxPS2Internal_FloatToSignedFraction16ForRadius(float r);

// The smallest and largest texture coordinates of set `set` over `count` vertices, given by their indices
// into `texCoords`, which holds `setCount` sets per vertex.
struct gxTextureCoordBounds {
  mlVector2D min;
  mlVector2D max;
};
gxTextureCoordBounds GetTextureCoordBounds(const mlVector2D* texCoords, const int* indices, int count, int setCount,
                                           int set);
// Per vertex, the shift by whole texture repeats that brings set `set` of its run of vertices about the
// origin, so that tiled coordinates stay inside the 16-bit range: a run is a strip, which ends where a vertex
// that draws nothing follows one that draws. Only the axes g_normaliseTextureU / g_normaliseTextureV allow
// move; the other offsets are 0.
void GetOptimalTextureCoordOffset(const mlVector2D* texCoords, const int* indices, const bool* drawn, int count,
                                  int setCount, int set, mlVector2D* offsets);

class gxMicrocodeClient {
 public:
  // The row of the primitive-type table: GS PRIM, vertices per primitive, vertices repeated when a strip is
  // split, continuous.
  struct PrimitiveType {
    int prim;
    int verticesPerPrimitive;
    int repeated;
    int continuous;
  };
  static const PrimitiveType m_primitiveTypeList[7];
  // DMA memory of permanent packets (null: the textures' interface to the device).
  static gxTextureNative_Playstation2_Notify* ms_DMAMemAllocator;
  // The allocator DMA-read arrays come from: ms_DMAMemAllocator, else the device's; null before the device.
  static gxTextureNative_Playstation2_Notify* GetDMAMemAllocator();

  // A primitive type outside 0..6 is fatal.
  gxMicrocodeClient(unsigned int primType, bool texCoords, bool normals, bool colours, bool intensities);
  virtual ~gxMicrocodeClient();
  gxMicrocodeClient(const gxMicrocodeClient&) = delete;
  gxMicrocodeClient& operator=(const gxMicrocodeClient&) = delete;

  virtual bool RenderCallDataPacket() const { return false; }
  virtual const std::uint32_t* GetDataPacket() const { return nullptr; }
  virtual void PostRender() {}

  // Writes the packet of the strip list (a length then that many indices, `stripWords` shorts in all) at
  // `out`; returns the words written. Vertex data from the primitive-vertex records or the arrays.
  int AddStripVerts(std::uint32_t* out, const unsigned short* strips, int stripWords, int texCoordSets,
                    const gxPrimitiveVertex* vertices, const mlVector4D* positions, const gxColor* colours,
                    const mlVector4D* normals, const mlVector2D* texCoords, const float* intensities,
                    bool centreTexCoords);
  // An upper bound of the packet in words.
  int GetDataPacketSizeEstimateWords(int vertexCount, int stripWords, const unsigned short* strips) const;
  // DMA CALL of the packet with MSCAL of the renderer and FLUSH.
  void Render();
  // DMA CNT with MSCAL and FLUSH, then the packet built inline by PostRender.
  void RenderPrimitive();

  // The 32-byte record a geometry set stores beside its packet: the primitive type row, the four flags, N
  // and its twin word, the two vertex counts, the last packet's bytes and (permanent clients) the packet's
  // address, stored as 0.
  static constexpr int kRecordBytes = 32;
  void WriteRecord(std::uint8_t* out) const;
  // False, the client unchanged, when the row is outside the table or N outside the renderer's batches.
  bool ReadRecord(const std::uint8_t* in);

  int GetPrimitiveType() const { return m_primType; }
  int GetBatchSize() const { return m_batchSize; }
  void SetBatchSize(int n);
  int GetVerticesAdded() const { return m_verticesAdded; }
  int GetPacketBytes() const { return m_packetBytes; }
  // Positions as 16-bit fractions (the geometry-set info flag 0x40).
  void SetCompressPositions(bool on) { m_compressPositions = on; }

 protected:
  int m_primType;
  bool m_hasTexCoords;
  bool m_hasNormals;
  bool m_hasColours;
  bool m_coloursAreIntensities;
  int m_batchSize;
  int m_verticesAdded = 0;
  int m_packetBytes = 0;
  bool m_compressPositions = false;
};

// A mesh's packet, built once into DMA memory and called from each frame's list; it ends with DMA RET.
class gxMicrocodeClientPermanent : public gxMicrocodeClient {
 public:
  gxMicrocodeClientPermanent(unsigned int primType, bool hasTexCoords, bool hasNormals, bool hasColours,
                             bool hasIntensities, const unsigned short* strips, int stripWords, int texCoordSets,
                             const mlVector4D* positions, const gxColor* colours, const mlVector4D* normals,
                             const mlVector2D* texCoords, const float* intensities, bool compressPositions = false);
  // A client without a packet, for a geometry set being read: AdoptPacket gives it one.
  gxMicrocodeClientPermanent();
  ~gxMicrocodeClientPermanent() override;

  // Takes DMA memory of the clients' allocator holding `words` words of packet.
  void AdoptPacket(std::uint32_t* packet, int words);
  static std::uint32_t* AllocatePacketMemory(int words);

  bool RenderCallDataPacket() const override { return true; }
  const std::uint32_t* GetDataPacket() const override { return m_packet; }
  int GetDataPacketWords() const { return m_packetWords; }

 private:
  std::uint32_t* m_packet = nullptr;
  int m_packetWords = 0;
};
