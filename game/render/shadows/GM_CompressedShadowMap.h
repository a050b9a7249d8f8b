// The level's baked sun shadow: a grid of cells over the ground plane (x, y; z up) of the level's box, each
// holding an 8-bit height level. A point whose height level is not above its cell's level lies in shadow.
// The levels are packed in a quadtree of 32-bit node words: bits 0-20 an offset (quad-node index or image
// byte offset), bits 21-23 the kind, bits 24-31 a value byte. The newest map made is s_instance.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdint>
#include <vector>

class gmCompressedShadowMap : public gxSceneNode {
 public:
  enum Kind : unsigned int {
    Kind_Uniform = 0,
    Kind_Interior = 1,
    Kind_Block8 = 2,
    Kind_Delta4 = 3,
    Kind_Palette4 = 4,
    Kind_Palette2 = 5,
    Kind_Palette1 = 6,
    Kind_None = 7,
  };
  static constexpr std::uint32_t MakeNodeWord(unsigned int kind, unsigned int offset, unsigned int value) {
    return (offset & 0x1FFFFFu) | ((kind & 7u) << 21) | ((value & 0xFFu) << 24);
  }
  static constexpr unsigned int NodeKind(std::uint32_t word) { return (word >> 21) & 7u; }
  static constexpr unsigned int NodeOffset(std::uint32_t word) { return word & 0x1FFFFFu; }
  static constexpr unsigned int NodeValue(std::uint32_t word) { return word >> 24; }

  static constexpr const char* c_className = "gmCompressedShadowMap";
  static constexpr int c_version = 0;
  // Largest grid side the map accepts.
  static constexpr int c_maximumImageSide = 4096;

  gmCompressedShadowMap();
  ~gmCompressedShadowMap() override;

  void SerialiseData(pkSerialiser& s) override;

  // The level of cell (x, y) inside the node that covers (x0, y0)-(x1, y1).
  int GetShadowMapValue(std::uint32_t node, int x, int y, int x0, int y0, int x1, int y1) const;
  bool IsPointInShadow(const mlVector3D& point) const;

  const mlVector3D& GetDirectionToSun() const { return m_directionToSun; }
  const mlxAlignedBox& GetBounds() const { return m_bounds; }
  int GetImageWidth() const { return m_imageWidth; }
  int GetImageHeight() const { return m_imageHeight; }
  std::uint32_t GetRoot() const { return m_root; }
  const std::vector<std::uint8_t>& GetImageData() const { return m_imageData; }
  // Four node words per quad node: children (low x, low y), (high x, low y), (low x, high y), (high x, high y).
  const std::vector<std::uint32_t>& GetQuadNodeData() const { return m_quadNodeData; }

  // What a baker fills before writing; nothing is checked here (reading checks).
  void Set(const mlVector3D& directionToSun, const mlxAlignedBox& bounds, int width, int height, std::uint32_t root,
           std::vector<std::uint8_t> imageData, std::vector<std::uint32_t> quadNodeData);

  static gmCompressedShadowMap* s_instance;

 private:
  // Every node word a lookup can reach lies in the buffers; else fatal through the serialiser's report.
  void CheckNodes(pkSerialiser& s) const;
  void CheckNode(pkSerialiser& s, std::uint32_t node, int x0, int y0, int x1, int y1) const;

  mlVector3D m_directionToSun;
  mlxAlignedBox m_bounds;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  std::uint32_t m_root = MakeNodeWord(Kind_None, 0, 0);
  std::vector<std::uint8_t> m_imageData;
  std::vector<std::uint32_t> m_quadNodeData;
};

struct gmCompressedShadowMapMaker {
  static gxSceneNode* CreateInstance();
};
