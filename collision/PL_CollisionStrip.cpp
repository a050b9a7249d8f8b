/*
 * Codes a triangle strip's vertices as 16-bit offsets from the centre of its box, reads and writes
 * the record, and clips the strip against a query box to give triangle records. A query builds its
 * transform with BuildModelToClip, loads it with SetupClipperVU and then calls a Find method on
 * the strips it considers; both Find methods end in Clip. The loaded transform is program-wide, so
 * loading a second query replaces the first. The coding range is shared too: stored codes stand
 * for other positions once s_fixedPointRadius changes.
 */
#include "collision/PL_CollisionStrip.h"

#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionStripFormat.h"
#include "collision/PL_CollisionTriangle.h"
#include "collision/PL_DataCheck.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fmt = plCollisionStripFormat;

namespace {

// Starting values of the bounding-box search.
constexpr float kBoundStart = 3.4028235e37f;
// Below this squared length a query direction counts as none: the query box is a cube around the origin.
constexpr float kShortestDirectionSquared = 1e-8f;
// Outcode bits: beyond +1 and beyond -1 on each axis.
constexpr unsigned kOutAbove[3] = {1u, 4u, 16u};
constexpr unsigned kOutBelow[3] = {2u, 8u, 32u};

constexpr const char* kStripOwner = "plCollisionStrip";

// The program-wide clipper state: the query transform's rows, their element-wise absolute values and the
// query origin.
struct ClipperState {
  mlMatrix3x4 modelToClip = mlMatrix3x4Identity;
  mlMatrix3x4 absolute = mlMatrix3x4Identity;
  mlVector3D origin = mlVector3DZero;
};
ClipperState s_clipper;

mlVector3D Absolute(const mlVector3D& v) {
  return mlVector3D(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Maps an offset onto the codes 1 to 65535, dropping the fraction: with radius 256 an offset of
// 128 gives 32768 + 16383.5, stored as 49151. The first test is negated so that a NaN also becomes
// -1; converting a NaN to an integer would be undefined.
std::uint16_t Encode(float offset, float radius) {
  float v = offset / radius;
  if (!(v > -1.0f)) v = -1.0f;
  if (v > 1.0f) v = 1.0f;
  return static_cast<std::uint16_t>(fmt::kCodeMiddle + fmt::kCodeReach * v);
}

// One bit for each face of the cube [-1, 1]^3 that the point lies beyond: (1.5, -2, 0) gives 1 | 8
// = 9.
unsigned Outcode(const mlVector3D& clip) {
  unsigned code = 0;
  for (int j = 0; j < 3; ++j) {
    if (clip[j] > 1.0f) code |= kOutAbove[j];
    if (clip[j] < -1.0f) code |= kOutBelow[j];
  }
  return code;
}

}  // namespace

float plCollisionStrip::s_fixedPointRadius = fmt::kDefaultFixedPointRadius;
int plCollisionStrip::s_loadedCount = 0;

plCollisionStrip::plCollisionStrip()
    : centre(mlVector3DZero),
      halfExtent(mlVector3DZero),
      positionCount(0),
      positions(nullptr),
      material(nullptr),
      visitStamp(0) {}

plCollisionStrip::~plCollisionStrip() {
  Release();
}

void plCollisionStrip::Release() {
  delete[] positions;
  positions = nullptr;
  // The count, not the pointer, tells whether the strip was loaded, so the total stays right when
  // an owner has cleared the pointer first.
  if (positionCount > 0) --s_loadedCount;
  positionCount = 0;
}

// Releasing first keeps a refilled strip from being counted twice. The positions are null on
// return, so the caller must allocate them next.
void plCollisionStrip::SetCount(int count) {
  Release();
  positionCount = count > 0 ? count : 0;
  if (positionCount > 0) ++s_loadedCount;
}

mlVector3D plCollisionStrip::GetPosition(int i) const {
  const std::uint16_t* q = positions + 3 * i;
  const float r = s_fixedPointRadius;
  return mlVector3D(centre.x + (q[0] / fmt::kCodeReach - 1.0f) * r, centre.y + (q[1] / fmt::kCodeReach - 1.0f) * r,
                    centre.z + (q[2] / fmt::kCodeReach - 1.0f) * r);
}

void plCollisionStrip::Build(int count, const mlVector3D* source) {
  SetCount(count);
  positions = new std::uint16_t[3 * static_cast<std::size_t>(positionCount)];
  mlVector3D lower(kBoundStart, kBoundStart, kBoundStart);
  mlVector3D upper(-kBoundStart, -kBoundStart, -kBoundStart);
  // The box needs a pass of its own, since no coordinate can be coded before the centre is known.
  for (int i = 0; i < positionCount; ++i) {
    for (int j = 0; j < 3; ++j) {
      lower[j] = std::min(lower[j], source[i][j]);
      upper[j] = std::max(upper[j], source[i][j]);
    }
  }
  centre = (upper + lower) * 0.5f;
  halfExtent = (upper - lower) * 0.5f;
  for (int i = 0; i < positionCount; ++i) {
    for (int j = 0; j < 3; ++j) positions[3 * i + j] = Encode(source[i][j] - centre[j], s_fixedPointRadius);
  }
}

void plCollisionStrip::Serialise(pkSerialiser& s) {
  int materialIndex = fmt::kNoMaterial;
  if (!s.Input() && material != nullptr) materialIndex = plCollisionScene::GetSerialisedMaterialIndex(material);
  s.Serialise(materialIndex);

  // Reading fills these copies, and the members change only after the last check.
  mlVector3D boxCentre = centre;
  mlVector3D boxHalf = halfExtent;
  int count = positionCount;
  // Both forms go value by value: the binary form's 12-byte vectors are three little-endian floats.
  if (!s.Binary()) s.TextNewLine();
  s.Serialise(boxCentre.x).Serialise(boxCentre.y).Serialise(boxCentre.z);
  if (!s.Binary()) s.TextNewLine();
  s.Serialise(boxHalf.x).Serialise(boxHalf.y).Serialise(boxHalf.z);
  if (!s.Binary()) {
    s.TextNewLine();
    s.TextLabel(fmt::kPositionCountLabel);
  }
  s.Serialise(count);
  if (!s.Binary()) s.TextNewLine();

  if (!s.Input()) {
    for (int i = 0; i < 3 * positionCount; i += 3) {
      // Text shows each value as a signed 16-bit number.
      for (int j = 0; j < 3; ++j) {
        // Codes above 32767 come out negative, 49151 as -16385, and the cast back on reading
        // restores them.
        short value = static_cast<short>(positions[i + j]);
        s.Serialise(value);
      }
      if (!s.Binary()) s.TextNewLine();
    }
    return;
  }

  plDataCheck(s, s.Good(), kStripOwner, "strip header unreadable");
  plDataCheck(s, plDataCheck_IsValid(boxCentre) && plDataCheck_IsValid(boxHalf), kStripOwner, "box not finite");
  plDataCheck(s, count >= 0, kStripOwner, "position count negative");
  plCollisionMaterial* readMaterial = nullptr;
  if (materialIndex >= 0) {
    readMaterial = plCollisionScene::GetSerialisedMaterial(materialIndex);
    plDataCheck(s, readMaterial != nullptr, kStripOwner, "material index outside the material table");
  }
  // The values are gathered before the array is made, so that a count the block cannot hold stops at the
  // block's end instead of allocating for it.
  std::vector<std::uint16_t> values;
  // Reserves for 4096 vertices at most, so a huge count costs no memory before its data has been
  // read.
  values.reserve(3 * static_cast<std::size_t>(std::min(count, 4096)));
  for (int i = 0; i < count; ++i) {
    plDataCheck(s, s.Good() && !s.BlockEnded(), kStripOwner, "position count beyond the block");
    for (int j = 0; j < 3; ++j) {
      short value = 0;
      s.Serialise(value);
      values.push_back(static_cast<std::uint16_t>(value));
    }
    if (!s.Binary()) s.TextNewLine();
  }
  plDataCheck(s, s.Good(), kStripOwner, "positions unreadable");
  SetCount(count);
  positions = new std::uint16_t[values.size()];
  std::copy(values.begin(), values.end(), positions);
  centre = boxCentre;
  halfExtent = boxHalf;
  material = readMaterial;
}

// Builds three perpendicular axes, each scaled so that the box's edge lands on 1. For direction
// (8, 0, 0) and radius 1 the first column is (8, 0, 0) / (8 * (4 + 1)) = (0.2, 0, 0), which takes
// x = 5, half the length plus the radius, to 1. The radius must be above zero, since it is a
// divisor.
void plCollisionStrip::BuildModelToClip(mlMatrix3x4& modelToClip, const mlVector3D& direction, float radius) {
  mlVector3D columns[3];
  const float lengthSquared = direction.MagnitudeSquared();
  if (lengthSquared < kShortestDirectionSquared) {
    const float scale = 1.0f / radius;
    columns[0] = mlVector3D(scale, 0, 0);
    columns[1] = mlVector3D(0, scale, 0);
    columns[2] = mlVector3D(0, 0, scale);
  } else {
    const float length = std::sqrt(lengthSquared);
    columns[0] = direction * (1.0f / (length * (length * 0.5f + radius)));
    mlVector3D across = mlVectorCross(mlVectorZ, direction);
    // A direction along z has a zero cross product with z, so y takes its place; otherwise the
    // next line would divide by zero.
    if (across.x == 0.0f && across.y == 0.0f && across.z == 0.0f) across = mlVectorCross(mlVectorY, direction);
    columns[1] = across * (1.0f / (radius * across.Magnitude()));
    const mlVector3D third = mlVectorCross(direction, across);
    columns[2] = third * (1.0f / (radius * third.Magnitude()));
  }
  // Column j is element j of each of the three rows; the translation row is not used.
  modelToClip.row0.Set(columns[0].x, columns[1].x, columns[2].x);
  modelToClip.row1.Set(columns[0].y, columns[1].y, columns[2].y);
  modelToClip.row2.Set(columns[0].z, columns[1].z, columns[2].z);
}

// Must run before the Find methods. The absolute values are worked out once here, for use on each
// strip's box.
void plCollisionStrip::SetupClipperVU(const mlMatrix3x4& modelToClip, const mlVector3D& origin) {
  s_clipper.modelToClip = modelToClip;
  s_clipper.absolute.row0 = Absolute(modelToClip.row0);
  s_clipper.absolute.row1 = Absolute(modelToClip.row1);
  s_clipper.absolute.row2 = Absolute(modelToClip.row2);
  s_clipper.origin = origin;
}

CollisionTriangle* plCollisionStrip::FindIntersectionVU(CollisionTriangle* out) const {
  return Clip(out, centre);
}

// Only the centre moves: codes and extents are relative to it, so one stored strip can be tested
// at many places.
CollisionTriangle* plCollisionStrip::FindIntersectionOffset(CollisionTriangle* out, const mlVector3D& offset) const {
  return Clip(out, centre + offset);
}

CollisionTriangle* plCollisionStrip::Clip(CollisionTriangle* out, const mlVector3D& stripCentre) const {
  const mlMatrix3x4& m = s_clipper.modelToClip;
  // Query boxes are centred on the origin: the strip's box is apart when its centre lies further out than
  // its reach on any of the query box's axes.
  const mlVector3D middle = m.TransformVector(stripCentre - s_clipper.origin);
  // Absolute values keep the half extents from cancelling and give the box's furthest reach on
  // each query axis. With a first column of (0.2, 0, 0) and a half extent of 10 in x the reach is
  // 2: a centre 14 away lies at 2.8 and stays, one 20 away lies at 4 and is out.
  const mlVector3D reach = s_clipper.absolute.TransformVector(halfExtent);
  for (int j = 0; j < 3; ++j) {
    if (std::fabs(middle[j]) - reach[j] > 1.0f) return out;
  }
  if (positionCount < 3) return out;

  const float scale = s_fixedPointRadius / fmt::kCodeMiddle;
  const auto decode = [&](int i) {
    const std::uint16_t* q = positions + 3 * i;
    return mlVector3D(stripCentre.x + (static_cast<float>(q[0]) - fmt::kCodeMiddle) * scale,
                      stripCentre.y + (static_cast<float>(q[1]) - fmt::kCodeMiddle) * scale,
                      stripCentre.z + (static_cast<float>(q[2]) - fmt::kCodeMiddle) * scale);
  };
  const mlVector3D& up = plCollisionScene::s_upVector;
  const float limit = plCollisionScene::s_maxCosAngleToUp;

  // A window of the last three vertices: vertex k overwrites vertex k - 3 in slot k % 3, so each
  // is decoded and transformed once.
  mlVector3D vertex[3] = {decode(0), decode(1), mlVector3DZero};
  unsigned code[3] = {Outcode(m.TransformVector(vertex[0] - s_clipper.origin)),
                      Outcode(m.TransformVector(vertex[1] - s_clipper.origin)), 0};
  for (int k = 2; k < positionCount; ++k) {
    const int newest = k % 3;
    vertex[newest] = decode(k);
    code[newest] = Outcode(m.TransformVector(vertex[newest] - s_clipper.origin));
    // A bit shared by all three corners puts the triangle wholly beyond one face; some triangles
    // outside the box still pass. The window is already updated, so skipping does not disturb the
    // next triangle.
    if ((code[0] & code[1] & code[2]) != 0) continue;
    // For k = 4 the corners are vertices 2, 3, 4; for k = 5 they are 3, 5, 4.
    const mlVector3D& c0 = vertex[(k - 2) % 3];
    // Odd triangles swap their last two corners so that the whole strip keeps one winding.
    const mlVector3D& c1 = (k & 1) ? vertex[k % 3] : vertex[(k - 1) % 3];
    const mlVector3D& c2 = (k & 1) ? vertex[(k - 1) % 3] : vertex[k % 3];
    mlVector3D normal = mlVectorCross(c2 - c0, c1 - c0);
    // Repeated or collinear vertices span no area and have no normal to scale.
    if (normal.MagnitudeSquared() == 0.0f) continue;
    normal.Normalise();
    // Keeps normals whose dot product with the up vector is below the limit; the negated form also
    // drops a NaN.
    if (!(normal * up < limit)) continue;
    out->corner0 = c0;
    out->corner1 = c1;
    out->corner2 = c2;
    out->normal = normal;
    out->material = material;
    out->userData = nullptr;
    ++out;
  }
  return out;
}
