/*
 * Gives vertex sets their shared behaviour: default values, transformation, validation and
 * storage. Vertex data is reached through the Lock calls, which fill iterators, and is let go with
 * Unlock; an iterator left null marks an array the set lacks. gxVertexSetSerialise handles the
 * whole block: it moves the count and attributes, has the render device create the set when
 * reading, and then calls Serialise for the arrays. That order matters because Serialise takes the
 * count and the choice of arrays from the set itself.
 */
#include "graphics/scene/GX_VertexSet.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationManager.h"
#include "graphics/scene/GX_ValidationUtility.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "platform/ee/EE_Memory.h"

#include <vector>

namespace {

constexpr const char* kVertexSetBlock = "VertexSet";
// Vertex indices are 16-bit: no set addresses more vertices than that.
constexpr int kVertexSetMaximumCount = 65536;
// Text precision of the arrays (digits, decimals).
constexpr int kVertexArrayDigits = 10;
constexpr int kVertexArrayDecimals = 6;
// A normal whose squared length is further than this from 1 is reported.
constexpr float kVertexNormalTolerance = 0.001f;

// The names of the text form's attribute list, in the order they are written.
struct VertexAttributeName {
  unsigned int bit;
  const char* name;
};
constexpr VertexAttributeName kVertexAttributeNames[] = {
    {gxVertexSet::kPosition, "Position"},
    {gxVertexSet::kIntensity, "Intensity"},
    {gxVertexSet::kNormal, "Normal"},
    {gxVertexSet::kColor, "Color"},
    {gxVertexSet::kTextureCoords, "TextureCoords"},
};

bool VertexSetReading(pkSerialiser& s) {
  return s.Input();
}

// One array block: `floatsPerVertex` floats per vertex, moved between the file and the vertices through
// `get`/`put` (element i, float j). A set without the array still consumes the values.
template <typename Get, typename Put>
void SerialiseVertexArray(pkSerialiser& s, const char* name, int count, int floatsPerVertex, bool present, Get get,
                          Put put, int floatsPerLine) {
  s.BeginBlock(name, nullptr);
  s.SetPrecision(kVertexArrayDigits, kVertexArrayDecimals);
  // An empty set still gets its named block, so the sequence of blocks does not depend on the
  // count.
  if (count == 0) {
    s.EndBlock(pkSerialiser::c_defaultComment);
    return;
  }
  const bool reading = VertexSetReading(s);
  if (s.Binary()) {
    // Binary data moves as one flat buffer: with 3 floats per vertex, component 1 of vertex 2 is
    // at 2 * 3 + 1 = 7.
    std::vector<float> values(static_cast<std::size_t>(count) * floatsPerVertex);
    if (!reading) {
      for (int i = 0; i < count; ++i)
        for (int j = 0; j < floatsPerVertex; ++j) values[static_cast<std::size_t>(i) * floatsPerVertex + j] = get(i, j);
    }
    s.SerialiseData(values.data(), static_cast<int>(values.size() * sizeof(float)));
    if (reading && present) {
      for (int i = 0; i < count; ++i)
        for (int j = 0; j < floatsPerVertex; ++j) put(i, j, values[static_cast<std::size_t>(i) * floatsPerVertex + j]);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < floatsPerVertex; ++j) {
        // When text is written for a missing array, zeros stand in, so the number of values still
        // fits the count.
        float value = reading || !present ? 0.0f : get(i, j);
        s.Serialise(value);
        if (reading && present) put(i, j, value);
        if ((j + 1) % floatsPerLine == 0) s.TextNewLine();
      }
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

void ReportBadVertexCount(pkSerialiser& s, int offset, int count) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gxVertexSetSerialise: %s at offset %d: VertexCount %d outside 0..%d\n",
                                     s.FileName().c_str(), offset, count, kVertexSetMaximumCount));
  qorFatalErrorMinimal();
}

}  // namespace

bool g_gxVertexSetUseDirectNormals = false;

// Only records what was asked for. The device pointer is used again by Release, so the device must
// outlive the set.
gxVertexSet::gxVertexSet(int count, unsigned int attributes, gxRenderDeviceBase& device)
    : m_attributes(attributes), m_requestedCount(count), m_device(&device) {}

gxVertexSet::~gxVertexSet() = default;

int gxVertexSet::GetColorCount() const {
  return (m_attributes & kColor) ? 1 : 0;
}

// Leaves the iterator as it came, so one that starts null stays null and counts as an absent
// array.
void gxVertexSet::LockColorGroup(AccessMode, int, int, gxVertexIterator<ColorGroup>&) {}
void gxVertexSet::LockTangent(AccessMode, int, int, gxVertexIterator<Tangents>&) {}

void gxVertexSet::LockVertex(AccessMode, int, int, gxVertexIterator<RawVertex>&) {
  qorPlatformOutputDebugString("gxVertexSet::LockVertex: the set has no raw vertex form\n");
  qorFatalErrorMinimal();
}

void gxVertexSet::SerialiseNativeData(pkSerialiser&) {}

void gxVertexSet::SetAttribute(Attribute attribute, bool on) {
  m_attributes = on ? (m_attributes | attribute) : (m_attributes & ~attribute);
}

void gxVertexSet::Release() {
  // One remaining reference is taken to be the device's own, so the set is handed back to the
  // device for deletion; at zero the object deletes itself. In both cases the caller must not use
  // the set afterwards.
  const int left = RemoveReference();
  if (left == 0) {
    delete this;
  } else if (left == 1) {
    m_device->DeleteVertexSet(this);
  }
}

void gxVertexSet::InitialiseDefaultAttributes() {
  const int count = GetVertexCount();
  gxVertexIterator<mlVector3D> positions, normals;
  gxVertexIterator<gxColor> colours;
  gxVertexIterator<float> intensities;
  gxVertexIterator<TextureCoords> coords;
  LockPosition(kAccessRead, 0, count - 1, positions);
  LockNormal(kAccessRead, 0, count - 1, normals);
  LockColor(kAccessRead, 0, count - 1, colours);
  LockIntensity(kAccessRead, 0, count - 1, intensities);
  LockTextureCoords(kAccessRead, 0, count - 1, coords);
  const int stages = GetTextureStageCount();
  for (int i = 0; i < count; ++i) {
    if (positions.IsValid()) positions[i] = mlVector3DZero;
    if (normals.IsValid()) normals[i] = mlVectorZ;
    if (colours.IsValid()) colours[i] = gxColorWhite;
    if (intensities.IsValid()) intensities[i] = 1.0f;
    if (coords.IsValid())
      for (int k = 0; k < stages; ++k) coords[i][k].Set(0.0f, 0.0f);
  }
  Unlock();
}

void gxVertexSet::Transform(const mlTransform& transform) {
  const int count = GetVertexCount();
  // Returning before the locks avoids asking for the range 0 to -1.
  if (count == 0) return;
  gxVertexIterator<mlVector3D> positions, normals;
  LockPosition(kAccessReadWrite, 0, count - 1, positions);
  LockNormal(kAccessReadWrite, 0, count - 1, normals);
  for (int i = 0; i < count; ++i) {
    if (positions.IsValid()) positions[i] = transform.TransformPoint(positions[i]);
    if (normals.IsValid()) {
      // The result is brought back to length 1, whatever the transform did to its length. A zero
      // vector has no direction and stays zero instead of being normalised.
      mlVector3D normal = transform.TransformVector(normals[i]);
      if (normal.x != 0.0f || normal.y != 0.0f || normal.z != 0.0f) normal.Normalise();
      normals[i] = normal;
    }
  }
  Unlock();
}

void gxVertexSet::Serialise(pkSerialiser& s) {
  // The returned version is not used: the layout below is the same for each version accepted.
  gxSerialiseVersion(s, kVersion, kVersionAtMost);
  s.TextNewLine();
  const int count = GetVertexCount();
  const bool reading = VertexSetReading(s);
  const AccessMode mode = reading ? kAccessWrite : kAccessRead;
  // The last index is inclusive and becomes -1 for an empty set, which is why the locks and
  // unlocks below are guarded by count > 0.
  const int last = count - 1;

  // The order of these blocks is part of the stored format. Each array is locked, moved and
  // unlocked before the next is locked.
  if (IsAttributeSupported(kPosition)) {
    gxVertexIterator<mlVector3D> it;
    if (count > 0) LockPosition(mode, 0, last, it);
    SerialiseVertexArray(
        s, "PositionArray", count, 3, it.IsValid(), [&](int i, int j) { return it[i][j]; },
        [&](int i, int j, float v) { it[i][j] = v; }, 3);
    if (count > 0) Unlock();
  }
  if (IsAttributeSupported(kIntensity)) {
    gxVertexIterator<float> it;
    if (count > 0) LockIntensity(mode, 0, last, it);
    SerialiseVertexArray(
        s, "IntensityArray", count, 1, it.IsValid(), [&](int i, int) { return it[i]; },
        [&](int i, int, float v) { it[i] = v; }, 1);
    if (count > 0) Unlock();
  }
  // Either kind of normal uses the same block, which is written once even if both bits are set.
  if (IsAttributeSupported(kNormal) || IsAttributeSupported(kDirectNormals)) {
    gxVertexIterator<mlVector3D> it;
    if (count > 0) LockNormal(mode, 0, last, it);
    SerialiseVertexArray(
        s, "NormalArray", count, 3, it.IsValid(), [&](int i, int j) { return it[i][j]; },
        [&](int i, int j, float v) {
          // Components arrive in the order x, y, z, so normalising waits for j = 2: (3, 0, 4)
          // becomes (0.6, 0, 0.8).
          it[i][j] = v;
          // A normal that cannot be normalised becomes zero; every other one gets length 1.
          if (j == 2 && !it[i].NormaliseSafe()) it[i] = mlVector3DZero;
        },
        3);
    if (count > 0) Unlock();
  }
  if (IsAttributeSupported(kColor)) {
    gxVertexIterator<gxColor> it;
    if (count > 0) LockColor(mode, 0, last, it);
    // Stored r, g, b, a; held a, r, g, b.
    auto component = [&](int i, int j) -> float& {
      gxColor& c = it[i];
      return j == 0 ? c.r : j == 1 ? c.g : j == 2 ? c.b : c.a;
    };
    SerialiseVertexArray(
        s, "ColorArray", count, 4, it.IsValid(), [&](int i, int j) { return component(i, j); },
        [&](int i, int j, float v) { component(i, j) = v; }, 4);
    if (count > 0) Unlock();
  }
  if (IsAttributeSupported(kTextureCoords)) {
    gxVertexIterator<TextureCoords> it;
    if (count > 0) LockTextureCoords(mode, 0, last, it);
    const int stages = GetTextureStageCount();
    auto component = [&](int i, int j) -> float& {
      // Two floats make one stage: j = 3 is y of stage 1, since 3 / 2 = 1 and 3 & 1 = 1.
      mlVector2D& uv = it[i][j / 2];
      return (j & 1) ? uv.y : uv.x;
    };
    // The stage count is not stored in this block, so the set being read must have as many stages
    // as the one written.
    SerialiseVertexArray(
        s, "TextureCoords", count, 2 * stages, it.IsValid(), [&](int i, int j) { return component(i, j); },
        [&](int i, int j, float v) { component(i, j) = v; }, 2);
    if (count > 0) Unlock();
  }
}

void gxVertexSet::Validate() {
  const int count = GetVertexCount();
  gxValidationContext setContext("vertex set 0x%08x, vertex count=%d, attributes=%08x",
                                 platform::ee::DebugAddress(this), count, m_attributes);
  // Ends a lock that may still be open before the group takes its own; the group does not unlock,
  // so the call after the loop does.
  Unlock();
  const gxVertexIteratorGroup group(*this, kAccessReadWrite);
  const gxVertexIterator<mlVector3D>& positions = group.position;
  const gxVertexIterator<mlVector3D>& normals = group.normal;
  const gxVertexIterator<gxColor>& colours = group.color;
  for (int i = 0; i < count; ++i) {
    gxValidationContext vertexContext("vertex %d", i);
    if (positions.IsValid()) gxValidationUtility::ValidateVector(positions[i], "position");
    if (colours.IsValid()) gxValidationUtility::ValidateColor(colours[i], "color");
    if (normals.IsValid()) {
      const mlVector3D& n = normals[i];
      gxValidationUtility::ValidateVector(n, "normal");
      const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
      const float error = 1.0f - squared;
      // The tolerance applies to the squared length: 1.0005 passes, 1.002 is reported. A NaN makes
      // both comparisons false and is left to ValidateVector above.
      if (error > kVertexNormalTolerance || error < -kVertexNormalTolerance) {
        gxValidationManager::ThrowError(
            "invalid vertex normal (non-normalised)\n(%10.6f,%10.6f,%10.6f) magnitude squared=%10.6f\n",
            static_cast<double>(n.x), static_cast<double>(n.y), static_cast<double>(n.z), static_cast<double>(squared));
      }
    }
  }
  Unlock();
}

void gxVertexSetSerialise(gxVertexSet** set, pkSerialiser& s) {
  const bool reading = VertexSetReading(s);
  if (reading) {
    *set = nullptr;
    // Peeking leaves another kind of block unread for the caller, whose pointer is then null. The
    // old pointer was overwritten, not released, so the caller must let go of its set before
    // reading.
    if (s.PeekBlockType() != kVertexSetBlock) return;
  } else if (*set == nullptr) {
    // A null set writes no block at all, which reading turns back into null.
    return;
  }
  int count = 0;
  unsigned int attributes = 0;
  if (!reading) {
    gxVertexSet& v = **set;
    // Writing can change the set itself: the direct-normals bit is dropped when the normal bit is
    // absent, before the attributes are taken for the stream.
    if (!(v.GetAttributes() & gxVertexSet::kNormal) && (v.GetAttributes() & gxVertexSet::kDirectNormals))
      v.SetAttribute(gxVertexSet::kDirectNormals, false);
    count = v.GetVertexCount();
    attributes = v.GetAttributes();
  }
  s.BeginBlock(kVertexSetBlock, nullptr);
  const int offset = s.Tell();
  s.TextLabel("VertexCount");
  s.Serialise(count);
  s.TextNewLine();
  // Checked before the count reaches CreateVertexSet; 0 and 65536 are accepted.
  if (reading && (count < 0 || count > kVertexSetMaximumCount)) ReportBadVertexCount(s, offset, count);
  s.TextLabel("attributes");
  s.Serialise(attributes);
  s.TextNewLine();
  if (!s.Binary()) {
    s.TextFormatting("(");
    // When reading, the names are consumed and dropped, because the number above already gave the
    // attributes; that number also decides how many names are expected.
    for (const VertexAttributeName& entry : kVertexAttributeNames) {
      if (!(attributes & entry.bit)) continue;
      qorString name = entry.name;
      s.StringData(name);
    }
    s.TextFormatting(")");
    s.TextNewLine();
  }
  // When writing, the attributes are already in the stream, so this affects only the set created
  // for reading.
  if (g_gxVertexSetUseDirectNormals && (attributes & gxVertexSet::kNormal)) attributes |= gxVertexSet::kDirectNormals;
  if (reading) {
    gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
    *set = device ? device->CreateVertexSet(count, attributes) : nullptr;
    if (*set == nullptr) {
      // No device, or one that keeps no vertex sets: the block's arrays are left unread.
      s.ExitBlock();
      return;
    }
  }
  // A set being read belongs to the device alone: a fatal stop while its arrays are read gives it back.
  struct DeviceReference {
    gxVertexSet* set;
    ~DeviceReference() {
      // Covers leaving by an exception while reading; when writing, the pointer is null and
      // nothing is deleted.
      if (set) set->GetRenderDevice().DeleteVertexSet(set);
    }
  } held{reading ? *set : nullptr};
  (*set)->Serialise(s);
  s.EndBlock(pkSerialiser::c_defaultComment);
  // The set is complete, so the guard lets go; otherwise its destructor would delete the set just
  // handed to the caller.
  held.set = nullptr;
}
