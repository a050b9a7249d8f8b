// The console device's render-ready geometry: a vertex set and face set compiled once into a VU1 packet
// stream that the device calls from each frame's display list, with its permanent microcode client, its
// bounding box and, when asked for, the vertex descriptor through which its vertices can be reached.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/scene/GX_GeometrySet.h"

#include <cstdint>
#include <memory>

class gxFaceSet;
class gxVertexSet;

// Geometry-set info flags.
inline constexpr unsigned int gxGeometrySetInfo_ignoreSecondPass = 0x8;
inline constexpr unsigned int gxGeometrySetInfo_directNormals = 0x20;
inline constexpr unsigned int gxGeometrySetInfo_compressPositions = 0x40;
inline constexpr unsigned int gxGeometrySetInfo_dualTextureStrips = 0x400;
inline constexpr unsigned int gxGeometrySetInfo_vertexDescriptor = 0x800;

// Sprite sets draw as points instead of strips.
extern bool g_ps2UsePointSprites;
// The description is the packed vertex count (else the face set's index count).
extern bool g_ps2GeometryDescriptionIsVertexCount;

// The vertex format a shader group draws an attribute group with: 13 for sprites; else 2 with normals
// (unless colours win under g_ps2VertexColorNukesNormals), 3 with colours, 1 otherwise; plus 4 with texture
// coordinates and 4 more with a second texture stage.
int GetVertexFormatFromAttributeGroup(unsigned int attributes);

class gxGeometrySetPS2 : public gxGeometrySet {
 public:
  // An empty set, no packet and no descriptor, for the serialiser to fill.
  gxGeometrySetPS2();
  // Compiles the vertex and face sets into the packet stream.
  gxGeometrySetPS2(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info);
  ~gxGeometrySetPS2() override;

  void GetDescription(gxGeometryDescription& description) override;
  VertexIterator begin() override;
  VertexIterator end() override;
  VertexIterator GetVertex(int index) override;
  // The descriptor's vertex count; 0 without one.
  int GetVertexCount() const override;
  // The "GeometrySet" block. Reading checks the packet and the descriptor before anything may run them.
  void Serialise(pkSerialiser& s) override;

  // Positions of vertices first .. first + count - 1, which must lie in the first group of batches.
  void GetPositions(mlVector3D* out, int first, int count);
  // Positions from 16-bit fractions (x, y, z, w) with the current compression exponent.
  static void DecompressPositions(mlVector3D* out, const std::int16_t* in, int count);

  const std::uint32_t* GetPacketData() const { return m_packetData; }
  int GetPacketQuadwords() const { return m_packetQuadwords; }
  gxMicrocodeClientPermanent* GetClient() const { return m_client.get(); }
  unsigned int GetAttributes() const { return m_attributes; }
  unsigned int GetInfoFlags() const { return m_infoFlags; }
  unsigned int GetInfoWord() const { return m_infoWord; }
  // The lowest corner and the extent, as the guard-band test reads them.
  const mlVector3D* GetBounds() const { return m_bounds; }
  const gxPS2VertexDescriptor* GetDescriptor() const { return m_descriptor.get(); }
  bool IsCompressed() const { return (m_infoFlags & gxGeometrySetInfo_compressPositions) != 0; }

 private:
  void CheckRead(pkSerialiser& s, int offset);

  std::uint32_t* m_packetData = nullptr;
  std::unique_ptr<gxMicrocodeClientPermanent> m_client;
  unsigned int m_attributes = 0;
  mlVector3D m_bounds[2] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
  std::uint16_t m_description = 0;
  std::uint16_t m_packetQuadwords = 0;
  unsigned int m_infoFlags = 0;
  unsigned int m_infoWord = 0;
  std::unique_ptr<gxPS2VertexDescriptor> m_descriptor;
};
