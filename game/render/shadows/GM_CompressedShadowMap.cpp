/*
 * Stores a grid of 8-bit height levels packed in a quadtree and answers whether a point lies in
 * shadow. SerialiseData reads and writes through one code path; on reading it also walks the tree,
 * so that GetShadowMapValue can index the buffers without bounds checks of its own.
 * IsPointInShadow turns a point into a cell and a height level, descends from the root to a leaf
 * and compares the two levels. The check and the lookup split rectangles by the same midpoint rule
 * and must change together.
 */
#include "game/render/shadows/GM_CompressedShadowMap.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <typeinfo>

gmCompressedShadowMap* gmCompressedShadowMap::s_instance = nullptr;

namespace gmCompressedShadowMapImpl {

// Runs at static initialisation and ties the class name and type to the function that makes an
// empty map.
gxSceneNodeClassRegistration s_registration(gmCompressedShadowMap::c_className, typeid(gmCompressedShadowMap),
                                            &gmCompressedShadowMapMaker::CreateInstance);

// Quad nodes are read at most this many (16 bytes each): the offset field holds 21 bits.
constexpr unsigned int kMaximumQuadNodes = 1u << 21;
// Bounds the allocation made from a size found in the stream. A leaf's 21-bit offset can only
// start within the first 2 MiB of these 16.
constexpr unsigned int kMaximumImageData = 1u << 24;

// Words are stored low byte first whatever the host's byte order: bytes 01 02 03 04 give
// 0x04030201.
std::uint32_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteWord(std::uint8_t* p, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// A lookup's cell of the coordinate along one axis, or -1 outside [0, cells): the quotient truncated toward
// zero, so that less than one cell below the minimum still lands in cell 0.
int Cell(float coordinate, float lower, float upper, int cells) {
  const float scaled = static_cast<float>(cells) * (coordinate - lower) / (upper - lower);
  // Written as a negated range test so that NaN also gives -1. With 256 cells over 0 to 64,
  // coordinate 10 gives cell 40, -0.1 gives cell 0, and 64 itself is outside.
  if (!(scaled > -1.0f && scaled < static_cast<float>(cells))) return -1;
  return static_cast<int>(scaled);
}

}  // namespace gmCompressedShadowMapImpl

gxSceneNode* gmCompressedShadowMapMaker::CreateInstance() {
  return new gmCompressedShadowMap;
}

// The newest map takes over s_instance at once, before it has data; until then its image size is
// zero and lookups answer false.
gmCompressedShadowMap::gmCompressedShadowMap()
    : m_directionToSun(0.0f, 0.0f, 1.0f), m_bounds(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)) {
  SetName("ShadowMap");
  s_instance = this;
}

gmCompressedShadowMap::~gmCompressedShadowMap() {
  // Only the map that is the instance leaves it: an older map going leaves the newest reachable.
  if (s_instance == this) s_instance = nullptr;
}

// The buffers are taken over by move. quadNodeData must come in groups of four words, because
// writing sizes its byte buffer in whole quads, and the tree must already satisfy what CheckNodes
// demands before a lookup uses it.
void gmCompressedShadowMap::Set(const mlVector3D& directionToSun, const mlxAlignedBox& bounds, int width, int height,
                                std::uint32_t root, std::vector<std::uint8_t> imageData,
                                std::vector<std::uint32_t> quadNodeData) {
  m_directionToSun = directionToSun;
  m_bounds = bounds;
  m_imageWidth = width;
  m_imageHeight = height;
  m_root = root;
  m_imageData = std::move(imageData);
  m_quadNodeData = std::move(quadNodeData);
}

// The order of the calls is the stream format, shared by reading and writing: header, image data,
// quad nodes, then the base class's data.
void gmCompressedShadowMap::SerialiseData(pkSerialiser& s) {
  using namespace gmCompressedShadowMapImpl;
  const bool reading = s.Input();
  gxSerialiseVersion(s, c_version, kVersionAtMost);
  gxSerialise(s, m_directionToSun, "DirectionToSun");
  // The corners go through local copies because the box hands them out as const; writing just sets
  // the same values back.
  mlVector3D lower = m_bounds.GetLower();
  mlVector3D upper = m_bounds.GetUpper();
  s.TextLabel("BoundingBox");
  s.Serialise(lower.x).Serialise(lower.y).Serialise(lower.z);
  s.Serialise(upper.x).Serialise(upper.y).Serialise(upper.z);
  s.TextNewLine();
  m_bounds.Set(lower, upper);
  s.TextLabel("ImageSize");
  s.Serialise(m_imageWidth).Serialise(m_imageHeight);
  s.TextNewLine();
  unsigned int root = m_root;
  gxSerialiseUnsignedInt(s, root, "Root");
  m_root = root;

  unsigned int imageSize = static_cast<unsigned int>(m_imageData.size());
  gxSerialiseUnsignedInt(s, imageSize, "ImageDataSize");
  if (reading) {
    if (!s.Good()) gxInternal_SceneDataFault(s, "the shadow map's header cannot be read");
    // The size is checked before the allocation below, so a damaged header cannot ask for a huge
    // buffer.
    if (imageSize > kMaximumImageData) gxInternal_SceneDataFault(s, "the shadow map's image data is too large");
    m_imageData.assign(imageSize, 0);
  }
  s.TextLabel("ImageData");
  s.BeginBlock("", nullptr);
  if (imageSize > 0) s.BinaryData(m_imageData.data(), static_cast<int>(imageSize));
  s.EndBlock(pkSerialiser::c_defaultComment);

  // The count is in quads, not words or bytes: 40 node words are 10 quads and take 160 bytes.
  unsigned int quadCount = static_cast<unsigned int>(m_quadNodeData.size() / 4);
  gxSerialiseUnsignedInt(s, quadCount, "QuadNodeDataSize");
  if (reading) {
    if (!s.Good()) gxInternal_SceneDataFault(s, "the shadow map's image data cannot be read");
    if (quadCount > kMaximumQuadNodes) gxInternal_SceneDataFault(s, "the shadow map has too many quad nodes");
  }
  // Writing fills this buffer before BinaryData, reading decodes it afterwards, so both directions
  // share the one call.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(quadCount) * 16);
  if (!reading)
    for (std::size_t i = 0; i < m_quadNodeData.size(); ++i) WriteWord(bytes.data() + 4 * i, m_quadNodeData[i]);
  s.TextLabel("QuadNodeData");
  s.BeginBlock("", nullptr);
  if (!bytes.empty()) s.BinaryData(bytes.data(), static_cast<int>(bytes.size()));
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) {
    if (!s.Good()) gxInternal_SceneDataFault(s, "the shadow map's quad nodes cannot be read");
    m_quadNodeData.assign(static_cast<std::size_t>(quadCount) * 4, 0);
    for (std::size_t i = 0; i < m_quadNodeData.size(); ++i) m_quadNodeData[i] = ReadWord(bytes.data() + 4 * i);
    // Needs the bounds, image size, root and both buffers in place, so it comes after the last of
    // them is decoded.
    CheckNodes(s);
    s.TextNewLine();
  }
  gxSceneNode::SerialiseData(s);
}

void gmCompressedShadowMap::CheckNodes(pkSerialiser& s) const {
  const mlVector3D& lower = m_bounds.GetLower();
  const mlVector3D& upper = m_bounds.GetUpper();
  // Also false for a NaN corner.
  if (!(upper.x > lower.x && upper.y > lower.y && upper.z > lower.z))
    gxInternal_SceneDataFault(s, "the shadow map's bounding box has no extent on some axis");
  if (m_imageWidth <= 0 || m_imageHeight <= 0 || m_imageWidth > c_maximumImageSide ||
      m_imageHeight > c_maximumImageSide)
    gxInternal_SceneDataFault(s, "the shadow map's image size is out of range");
  // The root covers the whole grid. Corners are inclusive, hence the minus one.
  CheckNode(s, m_root, 0, 0, m_imageWidth - 1, m_imageHeight - 1);
}

// Walks each child with the rectangle a lookup would have there. Every interior level shrinks the
// rectangle, so the recursion ends even if quad indices form a loop.
void gmCompressedShadowMap::CheckNode(pkSerialiser& s, std::uint32_t node, int x0, int y0, int x1, int y1) const {
  // Rectangles no lookup can enter need no valid word.
  if (x1 < x0 || y1 < y0) return;
  const unsigned int offset = NodeOffset(node);
  const unsigned int value = NodeValue(node);
  // Nodes do not store their size; the cell count follows from the rectangle alone.
  const std::size_t cells = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
  // Bytes from the offset on that the node's data takes, and the packed indices' width.
  std::size_t bytes = 0;
  int bits = 0;
  switch (NodeKind(node)) {
    case Kind_Uniform:
    case Kind_None:
      return;
    case Kind_Interior: {
      // Only a rectangle wider or taller than two cells splits; a smaller one would meet itself again.
      if (x1 - x0 < 2 && y1 - y0 < 2) gxInternal_SceneDataFault(s, "a shadow map interior node does not split");
      // The offset counts quads of four words. The fault call must not return, since the next line
      // indexes with this offset.
      if (offset >= m_quadNodeData.size() / 4) gxInternal_SceneDataFault(s, "a shadow map quad index is out of range");
      const std::uint32_t* quad = &m_quadNodeData[4 * static_cast<std::size_t>(offset)];
      // The midpoint belongs to the high half: columns 0 to 7 split into 0 to 2 and 3 to 7. With
      // two columns the low half is empty and the high half is the whole range again.
      const int mx = (x0 + x1) / 2;
      const int my = (y0 + y1) / 2;
      CheckNode(s, quad[0], x0, y0, mx - 1, my - 1);
      CheckNode(s, quad[1], mx, y0, x1, my - 1);
      CheckNode(s, quad[2], x0, my, mx - 1, y1);
      CheckNode(s, quad[3], mx, my, x1, y1);
      return;
    }
    case Kind_Block8:
      bytes = cells;
      break;
    case Kind_Delta4:
      // Two cells share a byte, and an odd last cell takes a whole one: 15 cells need 8 bytes.
      bytes = (cells + 1) / 2;
      break;
    case Kind_Palette4:
      bits = 4;
      break;
    case Kind_Palette2:
      bits = 2;
      break;
    case Kind_Palette1:
      bits = 1;
      break;
    default:
      break;
  }
  // For palette kinds the value byte is the palette's length, and the packed indices follow the
  // palette. A palette of 4 with 15 cells at 2 bits takes 4 + 4 = 8 bytes.
  if (bits != 0) bytes = value + (cells * static_cast<std::size_t>(bits) + 7) / 8;
  // The offset is tested first so that the unsigned subtraction cannot wrap.
  if (offset > m_imageData.size() || bytes > m_imageData.size() - offset)
    gxInternal_SceneDataFault(s, "a shadow map leaf's data lies outside the image data");
  if (bits != 0) {
    // Every packed index must name a palette byte.
    const std::uint8_t* packed = m_imageData.data() + offset + value;
    const unsigned int mask = (1u << bits) - 1u;
    for (std::size_t i = 0; i < cells; ++i) {
      const std::size_t bit = i * static_cast<std::size_t>(bits);
      const unsigned int index = (packed[bit / 8] >> (bit % 8)) & mask;
      // A palette length of zero fails here at the first cell.
      if (index >= value) gxInternal_SceneDataFault(s, "a shadow map leaf's palette is too short");
    }
  }
}

// The cell must lie inside the given rectangle. The loop narrows the rectangle along with the
// node, because a leaf's row width comes from it: in columns 0 to 7, x = 5 leads to 3 to 7 and
// then, if that node is interior too, to 5 to 7.
int gmCompressedShadowMap::GetShadowMapValue(std::uint32_t node, int x, int y, int x0, int y0, int x1, int y1) const {
  for (;;) {
    const unsigned int offset = NodeOffset(node);
    const unsigned int value = NodeValue(node);
    const unsigned int kind = NodeKind(node);
    if (kind == Kind_Uniform) return static_cast<int>(value);
    if (kind == Kind_Interior) {
      const std::uint32_t* quad = &m_quadNodeData[4 * static_cast<std::size_t>(offset)];
      const int mx = (x0 + x1) / 2;
      const int my = (y0 + y1) / 2;
      if (x < mx && y < my) {
        node = quad[0];
        x1 = mx - 1;
        y1 = my - 1;
      } else if (y < my) {
        node = quad[1];
        x0 = mx;
        y1 = my - 1;
      } else if (x < mx) {
        node = quad[2];
        x1 = mx - 1;
        y0 = my;
      } else {
        node = quad[3];
        x0 = mx;
        y0 = my;
      }
      continue;
    }
    // Cells are stored row by row from the leaf's own corner: (6, 2) in (4, 0)-(7, 3) is cell 2 +
    // 2 × 4 = 10.
    const std::size_t i = static_cast<std::size_t>(x - x0) + static_cast<std::size_t>(y - y0) * (x1 - x0 + 1);
    const std::uint8_t* data = m_imageData.data() + offset;
    switch (kind) {
      case Kind_Block8:
        return data[i];
      case Kind_Delta4: {
        // Even cells use the low nibble, odd cells the high one.
        const unsigned int nibble = (i & 1) ? data[i / 2] >> 4 : data[i / 2] & 0xFu;
        // The sum wraps at 8 bits: base 250 with nibble 9 gives 3.
        return static_cast<int>((value + nibble) & 0xFFu);
      }
      case Kind_Palette4: {
        // Skips the palette to reach the packed indices; the index found then picks a byte from
        // the palette at the start of data.
        const std::uint8_t byte = data[value + i / 2];
        return data[(i & 1) ? byte >> 4 : byte & 0xFu];
      }
      case Kind_Palette2:
        // Lowest bits come first: cell 6 is in the second index byte, shifted down by 4.
        return data[(data[value + i / 4] >> ((i % 4) * 2)) & 3u];
      case Kind_Palette1:
        return data[(data[value + i / 8] >> (i % 8)) & 1u];
      // Kind_None ends here with level 0.
      default:
        return 0;
    }
  }
}

bool gmCompressedShadowMap::IsPointInShadow(const mlVector3D& point) const {
  using gmCompressedShadowMapImpl::Cell;
  // A map with no data casts no shadow, and this keeps the default root from being looked up in an
  // empty rectangle.
  if (m_imageWidth <= 0 || m_imageHeight <= 0) return false;
  const mlVector3D& lower = m_bounds.GetLower();
  const mlVector3D& upper = m_bounds.GetUpper();
  const int x = Cell(point.x, lower.x, upper.x, m_imageWidth);
  const int y = Cell(point.y, lower.y, upper.y, m_imageHeight);
  // Height is cut into 256 steps over the box, the same scale as the stored levels.
  const int h = Cell(point.z, lower.z, upper.z, 256);
  // Points outside the box on any axis count as lit.
  if (x < 0 || y < 0 || h < 0) return false;
  const int v = GetShadowMapValue(m_root, x, y, 0, 0, m_imageWidth - 1, m_imageHeight - 1) & 0xFF;
  // Equality counts as shadow: over a cell of level 40, a point at level 40 is dark and one at 41
  // is lit.
  return v >= h;
}
