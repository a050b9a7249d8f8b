// Read and write access to the vertices inside a compiled geometry set's VU1 packet, found through the
// vertex descriptor that the packet builder filled: positions (decompressed when stored as 16-bit
// fractions) and 5:5:5:1 colours.
#pragma once
#include <cstdint>

class gxColor;
class mlVector3D;
struct gxPS2VertexDescriptor;

// Where vertex `index` lies: byte offsets from the packet's start of its position, its colour and its
// texture coordinates, its index within its batch and the vertices of that batch.
struct gxGeometryVertexPlace {
  long long position;
  long long colour;
  long long third;
  int indexInPacket;
  int verticesInPacket;
};

class gxGeometryVertexIterator {
 public:
  // An invalid iterator.
  gxGeometryVertexIterator() = default;
  // Placed at vertex `index` of the packet the descriptor describes (invalid when outside the set).
  gxGeometryVertexIterator(const gxPS2VertexDescriptor* descriptor, unsigned int attributeGroup, bool compressed,
                           int index);

  bool IsValid() const { return m_descriptor != nullptr && m_vertexIndex >= 0; }
  int GetVertexIndex() const { return m_vertexIndex; }
  void SetVertexIndex(int index);
  gxGeometryVertexIterator& operator++();
  gxGeometryVertexIterator& operator+=(int n) {
    SetVertexIndex(m_vertexIndex + n);
    return *this;
  }
  bool operator==(const gxGeometryVertexIterator& other) const;
  bool operator!=(const gxGeometryVertexIterator& other) const { return !(*this == other); }

  mlVector3D GetPosition() const;
  // Only when the set has positions.
  void SetPosition(const mlVector3D& position);
  gxColor GetColor() const;

  // Bytes of one stored position: 6 as three 16-bit fractions, 12 as three floats, 16 as four floats when
  // a second texture set's u rides in w.
  static int PositionBytes(bool compressed, unsigned int attributeGroup);
  // Words the position block of a batch of n vertices takes from its first data word to the colours'
  // UNPACK code: the data padded to a word, and the STMOD that closes compressed positions.
  static int PositionBlockWords(bool compressed, unsigned int attributeGroup, int n);
  // False for an index outside the set or a descriptor with a zero divisor. The descriptor's words must not
  // exceed 2^24 (a reader checks them first), so no product overflows.
  static bool Place(const gxPS2VertexDescriptor& descriptor, unsigned int attributeGroup, bool compressed, int index,
                    gxGeometryVertexPlace& out);

 private:
  void Invalidate();

  const gxPS2VertexDescriptor* m_descriptor = nullptr;
  int m_vertexIndex = -1;
  unsigned int m_attributeGroup = 0;
  unsigned char* m_position = nullptr;
  unsigned char* m_colour = nullptr;
  unsigned char* m_third = nullptr;
  int m_indexInPacket = 0;
  int m_verticesInPacket = 0;
  bool m_compressed = false;
  int m_positionStride = -1;
};

// The 16-bit colour of a packet (red bits 0-4, green 5-9, blue 10-14, alpha bit 15) as a colour: each
// channel min(16 v, 255) / 255, alpha 1 or 0.
gxColor gxPS2_UnpackColor5551(std::uint16_t colour);
