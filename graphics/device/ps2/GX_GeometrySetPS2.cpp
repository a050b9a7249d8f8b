/*
 * Compiles a vertex set and a face set into one packet of quadwords, or reads and writes such a
 * packet as a serialised block. The building constructor copies the vertex data into plain arrays,
 * turns the faces into checked strip records and hands both to a permanent microcode client.
 * Reading starts from an empty set, fills the same members in the order they were written and ends
 * in CheckRead. The optional descriptor is what lets GetVertex, GetPositions and CheckRead find
 * vertices inside the packet.
 */
#include "graphics/device/ps2/GX_GeometrySetPS2.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_PS2VertexPacketCheck.h"
#include "graphics/scene/GX_BoundingBox.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometryDescription.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_VertexSet.h"
#include "platform/ee/EE_Memory.h"

#include <cmath>
#include <vector>

bool g_ps2UsePointSprites = false;
bool g_ps2GeometryDescriptionIsVertexCount = true;

namespace {

constexpr const char* kGeometrySetBlock = "GeometrySet";
constexpr const char* kDescriptorBlock = "GeoSetDesc";
constexpr int kGeometrySetVersion = 0x2112004C;
constexpr unsigned int kSpriteAttribute = 0x10000;
constexpr unsigned int kSecondStageAttributes = 0x40000 | 0x80000;
// Descriptor words stored in the block: from the header words to the batch count.
constexpr int kFirstStoredDescriptorWord = gxPS2VertexDescriptor::kHeaderWords;
// No descriptor word a sound packet needs comes near this; reading refuses larger ones.
constexpr std::uint32_t kDescriptorWordLimit = 1u << 24;

[[noreturn]] void Fatal(const char* text) {
  qorPlatformOutputDebugString(text);
  qorFatalErrorMinimal();
}

// The offset is taken just after the block opens, so the message locates the block and not the
// field that failed.
void CheckFailed(pkSerialiser& s, int offset, const char* check) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gxGeometrySetPS2::Serialise: %s at offset %d: %s\n",
                                                              s.FileName().c_str(), offset, check));
  qorFatalErrorMinimal();
}

// Texture sets the packets carry: none, one, or two for two or more stages.
int TextureSetsOf(unsigned int attributes) {
  if ((attributes & gxVertexSet::kTextureCoords) == 0) return 0;
  return gxVertexSet_StageCountOf(attributes) > 1 ? 2 : 1;
}

template <typename T>
void SerialiseLine(pkSerialiser& s, T& value) {
  s.Serialise(value);
  s.TextNewLine();
}

}  // namespace

// Normals with texture coordinates and a second stage give 2 + 4 + 4 = 10; colours alone give 3.
// Second-stage bits count only together with texture coordinates.
int GetVertexFormatFromAttributeGroup(unsigned int attributes) {
  if ((attributes & kSpriteAttribute) != 0) return 13;
  const bool normals = (attributes & gxVertexSet::kNormal) != 0;
  const bool colours = (attributes & gxVertexSet::kColor) != 0;
  int format = 1;
  // With both normals and colours present, the global decides: format 3 when it is set, 2 when it
  // is not.
  if (normals && !(g_ps2VertexColorNukesNormals && colours)) {
    format = 2;
  } else if (colours) {
    format = 3;
  }
  if ((attributes & gxVertexSet::kTextureCoords) != 0) {
    format += 4;
    if ((attributes & kSecondStageAttributes) != 0) format += 4;
  }
  return format;
}

gxGeometrySetPS2::gxGeometrySetPS2() = default;

gxGeometrySetPS2::gxGeometrySetPS2(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info)
    : m_infoFlags(info.flags), m_infoWord(info.attributeMask) {
  unsigned int attributes = vertexSet.GetAttributes();
  // The second-stage bits go before anything is derived from the attributes, so the group, the
  // format and the stage count agree with each other.
  if ((m_infoFlags & gxGeometrySetInfo_ignoreSecondPass) != 0) attributes &= ~kSecondStageAttributes;
  SetVertexAttributeGroup(attributes);
  SetVertexFormat(GetVertexFormatFromAttributeGroup(attributes));
  m_attributes = attributes;

  // The sources, copied out of the vertex set whatever its strides.
  const int count = vertexSet.GetVertexCount();
  const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
  // The locks take an inclusive last index, so an empty set would ask for 0 to -1; the count test
  // below prevents that.
  const int last = count - 1;
  // The default of the origin with w = 1 keeps the array at n entries even when the position lock
  // yields no valid iterator.
  std::vector<mlVector4D> positions(n, mlVector4D(0.0f, 0.0f, 0.0f, 1.0f));
  std::vector<mlVector4D> normals;
  std::vector<gxColor> colours;
  std::vector<float> intensities;
  std::vector<mlVector2D> texCoords;
  if (count > 0) {
    gxVertexIterator<mlVector3D> p;
    vertexSet.LockPosition(gxVertexSet::kAccessRead, 0, last, p);
    if (p.IsValid())
      for (int i = 0; i < count; ++i) positions[i] = mlVector4D(p[i].x, p[i].y, p[i].z, 1.0f);
    if ((attributes & gxVertexSet::kNormal) != 0) {
      gxVertexIterator<mlVector3D> it;
      vertexSet.LockNormal(gxVertexSet::kAccessRead, 0, last, it);
      if (it.IsValid())
        for (int i = 0; i < count; ++i) normals.emplace_back(it[i].x, it[i].y, it[i].z, 0.0f);
    }
    // Colours take precedence: intensities are read only when the colour attribute is absent, so
    // at most one of the two arrays is filled.
    if ((attributes & gxVertexSet::kColor) != 0) {
      gxVertexIterator<gxColor> it;
      vertexSet.LockColor(gxVertexSet::kAccessRead, 0, last, it);
      if (it.IsValid())
        for (int i = 0; i < count; ++i) colours.push_back(it[i]);
    } else if ((attributes & gxVertexSet::kIntensity) != 0) {
      gxVertexIterator<float> it;
      vertexSet.LockIntensity(gxVertexSet::kAccessRead, 0, last, it);
      if (it.IsValid())
        for (int i = 0; i < count; ++i) intensities.push_back(it[i]);
    }
    gxVertexIterator<gxVertexSet::TextureCoords> it;
    vertexSet.LockTextureCoords(gxVertexSet::kAccessRead, 0, last, it);
    if (it.IsValid()) {
      if ((attributes & gxVertexSet::kTextureCoords) == 0)
        Fatal("gxGeometrySetPS2: the vertex set has texture coordinates without their attribute\n");
      // Coordinates are stored interleaved by vertex. With two sets, vertex 3 occupies entries 6
      // and 7.
      const int sets = TextureSetsOf(attributes);
      for (int i = 0; i < count; ++i)
        for (int set = 0; set < sets; ++set) texCoords.push_back(it[i][set]);
    }
    vertexSet.Unlock();
  }

  // The static pointer stands while the client is being built and is reset right after, so a set
  // without this flag does not write into another set's descriptor. The first word ties the
  // descriptor back to this object.
  if ((m_infoFlags & gxGeometrySetInfo_vertexDescriptor) != 0) {
    m_descriptor = std::make_unique<gxPS2VertexDescriptor>();
    *m_descriptor = {};
    m_descriptor->words[gxPS2VertexDescriptor::kGeometrySet] = platform::ee::DebugAddress(this);
    s_geoSetDescriptor = m_descriptor.get();
  }
  // Points are chosen only when the sprite attribute and the global are both set; everything else
  // is drawn as strips.
  const unsigned int kind = (attributes & kSpriteAttribute) != 0 && g_ps2UsePointSprites ? 0 : 4;

  // Strip records: a triangle list becomes strips of three.
  std::vector<unsigned short> strips;
  const unsigned short* indices = faceSet.GetIndices();
  const int indexCount = faceSet.GetIndexCount();
  if (faceSet.GetPrimitiveType() == gxFaceSet::kTriangleList) {
    // An incomplete triangle at the end is dropped: seven indices give two records, {3, a, b, c}
    // and {3, d, e, f}, eight entries in all.
    for (int t = 0; t + 2 < indexCount; t += 3)
      strips.insert(strips.end(), {3, indices[t], indices[t + 1], indices[t + 2]});
  } else if (faceSet.GetPrimitiveType() == gxFaceSet::kTriangleStrips) {
    strips.assign(indices, indices + indexCount);
  } else {
    Fatal("gxGeometrySetPS2: a face set of a kind other than lists and strips\n");
  }
  // Every record inside the array and every index inside the vertex set, so the builder reads no further.
  for (std::size_t i = 0; i < strips.size();) {
    // A record is its length followed by that many indices, so the walk advances by length + 1.
    // Two records of three are visited at 0 and 4, and the walk ends at 8.
    const std::size_t length = strips[i];
    if (i + 1 + length > strips.size()) Fatal("gxGeometrySetPS2: a strip runs past the face set's indices\n");
    for (std::size_t k = 1; k <= length; ++k)
      if (strips[i + k] >= n) Fatal("gxGeometrySetPS2: a face index lies outside the vertex set\n");
    i += 1 + length;
  }

  const int stages = (attributes & gxVertexSet::kTextureCoords) == 0 ? 0
                     : gxVertexSet_StageCountOf(attributes) > 1      ? 2
                                                                     : 1;
  // The presence flags come from the arrays that were really filled, not from the attribute bits,
  // so an attribute whose lock gave no data is left out and its pointer is null.
  m_client = std::make_unique<gxMicrocodeClientPermanent>(
      kind, !texCoords.empty(), !normals.empty(), !colours.empty() || !intensities.empty(), !intensities.empty(),
      strips.data(), static_cast<int>(strips.size()), stages, positions.data(),
      colours.empty() ? nullptr : colours.data(), normals.empty() ? nullptr : normals.data(),
      texCoords.empty() ? nullptr : texCoords.data(), intensities.empty() ? nullptr : intensities.data(),
      IsCompressed());
  s_geoSetDescriptor = nullptr;

  const int words = m_client->GetDataPacketWords();
  // This must precede the narrowing cast below, which would silently wrap. A quadword is four
  // words, so the limit is 65535 quadwords, just under 1 MiB.
  if (words / 4 > 0xFFFF) Fatal("gxGeometrySetPS2: the packet outgrows the 16-bit quadword count\n");
  // The strip vertex count is a global left by the client just built, so it has to be read before
  // another client is constructed.
  m_description = static_cast<std::uint16_t>(g_ps2GeometryDescriptionIsVertexCount ? g_lastMicrocodeClientStripVertCount
                                                                                   : indexCount);
  m_packetQuadwords = static_cast<std::uint16_t>(words / 4);
  // The set never frees this pointer itself; the packet belongs to m_client and must not be used
  // after the client is gone.
  m_packetData = const_cast<std::uint32_t*>(m_client->GetDataPacket());
  if (m_descriptor) m_descriptor->words[gxPS2VertexDescriptor::kPacket] = platform::ee::BusAddress(m_packetData);

  // An empty set keeps its zero bounds. The second entry is an extent, not a corner: from (-1, 0,
  // 2) to (3, 5, 4) it holds (4, 5, 2).
  if (count > 0 && indexCount > 0) {
    const gxBoundingBox box = gxMeshElement_GetBoundingBox(vertexSet, faceSet);
    m_bounds[0] = box.lower;
    m_bounds[1] = mlVector3D(box.upper.x - box.lower.x, box.upper.y - box.lower.y, box.upper.z - box.lower.z);
  }
}

gxGeometrySetPS2::~gxGeometrySetPS2() = default;

void gxGeometrySetPS2::GetDescription(gxGeometryDescription& description) {
  description.words[0] = m_description;
}

// Refreshes the packet address in the descriptor, then starts an iterator at the index. Without a
// descriptor or client the result is an empty iterator, the same as end() returns. The index is
// not checked here; GetPositions checks its range first and tests the iterator as it goes.
gxGeometrySet::VertexIterator gxGeometrySetPS2::GetVertex(int index) {
  if (!m_descriptor || !m_client) return {};
  m_descriptor->words[gxPS2VertexDescriptor::kPacket] = platform::ee::BusAddress(m_client->GetDataPacket());
  return VertexIterator(m_descriptor.get(), GetVertexAttributeGroup(), IsCompressed(), index);
}

gxGeometrySet::VertexIterator gxGeometrySetPS2::begin() {
  return GetVertex(0);
}

gxGeometrySet::VertexIterator gxGeometrySetPS2::end() {
  return {};
}

int gxGeometrySetPS2::GetVertexCount() const {
  return m_descriptor ? static_cast<int>(m_descriptor->words[gxPS2VertexDescriptor::kVertexCount]) : 0;
}

// Vertices are reached only in the first group, whose size is batches times vertices per batch: 4
// batches of 20 allow indices 0 to 79. Without a descriptor the limit is 0, so a positive count is
// fatal, while a count of zero or less returns before the range is tested.
void gxGeometrySetPS2::GetPositions(mlVector3D* out, int first, int count) {
  const long long limit = m_descriptor
                              ? static_cast<long long>(m_descriptor->words[gxPS2VertexDescriptor::kBatchesPerGroup]) *
                                    m_descriptor->words[gxPS2VertexDescriptor::kVerticesPerBatch]
                              : 0;
  if (count <= 0) return;
  if (first < 0 || first >= limit || first + count - 1 >= limit)
    Fatal("gxGeometrySetPS2::GetPositions: the range leaves the first group of batches\n");
  VertexIterator it = GetVertex(first);
  // If the iterator runs out early, the remaining entries of the output stay as the caller left
  // them.
  for (int i = 0; i < count && it.IsValid(); ++i, ++it) out[i] = it.GetPosition();
}

// The input holds four values per vertex. With an exponent of 4 the scale is 16 / 32768, so a raw
// 16384 becomes 8.0. The fourth value uses a scale 1024 times smaller and lands in the vector's
// spare member.
void gxGeometrySetPS2::DecompressPositions(mlVector3D* out, const std::int16_t* in, int count) {
  const float scale = std::ldexp(1.0f, g_gxVertexCompressionPowerOfTwo) / 32768.0f;
  const float scaleW = std::ldexp(1.0f, g_gxVertexCompressionPowerOfTwo - 10) / 32768.0f;
  for (int i = 0; i < count; ++i) {
    const std::int16_t* q = in + 4 * i;
    out[i] = mlVector3D(q[0] * scale, q[1] * scale, q[2] * scale);
    out[i].spare = q[3] * scaleW;
  }
}

// One routine serves both directions, so the order of the calls is the stored format and a change
// here changes what can be read back. When writing, the values pass through unchanged.
void gxGeometrySetPS2::Serialise(pkSerialiser& s) {
  const bool reading = s.Input();
  s.BeginBlock(kGeometrySetBlock, nullptr);
  const int offset = s.Tell();
  gxSerialiseVersion(s, kGeometrySetVersion, kVersionAtMost);
  // The base class exposes these three values through getters and setters, so each goes through a
  // local; when writing, the setter just puts the same value back.
  unsigned int block = GetShaderBlock();
  SerialiseLine(s, block);
  SetShaderBlock(block);
  unsigned int group = GetVertexAttributeGroup();
  SerialiseLine(s, group);
  SetVertexAttributeGroup(group);
  int format = GetVertexFormat();
  SerialiseLine(s, format);
  SetVertexFormat(format);
  s.Serialise(m_infoFlags);
  SerialiseLine(s, m_infoWord);
  SerialiseLine(s, m_description);
  SerialiseLine(s, m_attributes);
  SerialiseLine(s, m_packetQuadwords);
  // The quadword count sizes the allocation below, so a failed header has to stop here first.
  if (!s.Good()) CheckFailed(s, offset, "the block's header cannot be read");

  const int packetBytes = 16 * m_packetQuadwords;
  if (reading) {
    if (m_packetQuadwords == 0) CheckFailed(s, offset, "the packet has no quadwords");
    // At most 1 MiB (16-bit count): a count larger than the block holds runs the read dry, checked below.
    m_client = std::make_unique<gxMicrocodeClientPermanent>();
    // Allocation and adoption both count 32-bit words, hence the division. The client takes over
    // the memory, while m_packetData keeps pointing at it for the read that follows.
    m_packetData = gxMicrocodeClientPermanent::AllocatePacketMemory(packetBytes / 4);
    m_client->AdoptPacket(m_packetData, packetBytes / 4);
  }
  s.BinaryData(m_packetData, packetBytes);
  std::uint8_t record[gxMicrocodeClient::kRecordBytes] = {};
  // The client packs its state into a byte record when writing. When reading, the record is parsed
  // only if the stream is still good; a short read is reported by CheckRead instead.
  if (!reading) m_client->WriteRecord(record);
  s.BinaryData(record, sizeof record);
  if (reading && s.Good() && !m_client->ReadRecord(record))
    CheckFailed(s, offset, "the client record names no primitive type or batch size");
  gxSerialise(s, m_bounds[0]);
  gxSerialise(s, m_bounds[1]);
  bool present = m_descriptor != nullptr;
  SerialiseLine(s, present);
  if (present) {
    s.BeginBlock(kDescriptorBlock, nullptr);
    // The two address words hold this run's addresses, so they are rebuilt from the new object and
    // packet and are not part of the stored words.
    if (reading) {
      m_descriptor = std::make_unique<gxPS2VertexDescriptor>();
      *m_descriptor = {};
      m_descriptor->words[gxPS2VertexDescriptor::kGeometrySet] = platform::ee::DebugAddress(this);
      m_descriptor->words[gxPS2VertexDescriptor::kPacket] = platform::ee::BusAddress(m_packetData);
    }
    for (int w = kFirstStoredDescriptorWord; w < gxPS2VertexDescriptor::kWordCount; ++w) {
      // The word travels as a signed int and is cast back, which preserves all 32 bits.
      int value = static_cast<int>(m_descriptor->words[w]);
      SerialiseLine(s, value);
      m_descriptor->words[w] = static_cast<std::uint32_t>(value);
    }
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) CheckRead(s, offset);
}

// Checks run from the cheapest to the most dependent: the stream, the packet's structure, the
// descriptor's words, then the place of each vertex. Each stage relies on the earlier ones, so
// their order matters. A failure ends in a fatal error, not in a return value.
void gxGeometrySetPS2::CheckRead(pkSerialiser& s, int offset) {
  if (!s.Good()) CheckFailed(s, offset, "the block ends before its data");
  const char* failure = nullptr;
  int at = 0;
  if (!gxPS2Internal_CheckVertexPacket(m_packetData, m_packetQuadwords, &failure, &at)) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxGeometrySetPS2::Serialise: %s at offset %d: packet word %d: %s\n",
                                       s.FileName().c_str(), offset, at, failure != nullptr ? failure : "refused"));
    qorFatalErrorMinimal();
  }
  if (!m_descriptor) return;
  const std::uint32_t* w = m_descriptor->words;
  for (int i = kFirstStoredDescriptorWord; i < gxPS2VertexDescriptor::kWordCount; ++i)
    if (w[i] >= kDescriptorWordLimit) CheckFailed(s, offset, "a descriptor word is out of range");
  // The sizes are 64-bit so that the product of the vertex count and the bytes per position cannot
  // wrap.
  const long long packetBytes = 16LL * m_packetQuadwords;
  const long long count = w[gxPS2VertexDescriptor::kVertexCount];
  // With no vertices there is nothing to place, and the divisors tested next may then be zero.
  if (count == 0) return;
  if (w[gxPS2VertexDescriptor::kVerticesPerBatch] == 0 || w[gxPS2VertexDescriptor::kVerticesPerGroup] == 0)
    CheckFailed(s, offset, "the descriptor divides by zero");
  // Every stored vertex takes at least a 16-bit fraction per coordinate.
  if (count * gxGeometryVertexIterator::PositionBytes(true, 0) > packetBytes)
    CheckFailed(s, offset, "the descriptor counts more vertices than the packet holds");
  const bool compressed = IsCompressed();
  const unsigned int group = GetVertexAttributeGroup();
  // Colours and intensities share one place in the packet, so either attribute calls for the
  // check.
  const bool colours = (group & (gxVertexSet::kColor | gxVertexSet::kIntensity)) != 0;
  const bool coords = (group & gxVertexSet::kTextureCoords) != 0;
  // The count was held against the packet size above, which also keeps this loop short. The real
  // position size is used here, where that earlier test used the smallest one.
  for (int i = 0; i < count; ++i) {
    gxGeometryVertexPlace place{};
    gxGeometryVertexIterator::Place(*m_descriptor, group, compressed, i, place);
    // The range may end exactly at the packet's end: in a packet of 64 bytes, four bytes at 60
    // pass and four at 61 do not.
    const auto inside = [packetBytes](long long at, int bytes) { return at >= 0 && at + bytes <= packetBytes; };
    if (!inside(place.position, gxGeometryVertexIterator::PositionBytes(compressed, group)) ||
        (colours && !inside(place.colour, 2)) || (coords && !inside(place.third, 4)))
      CheckFailed(s, offset, "the descriptor reaches a vertex outside the packet");
  }
}
