// The placement of every object: rotation, translation and uniform scale (p goes to rotate(q, s*p) + t), with
// a cached 3x4 matrix rebuilt only when read after a change.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"

#include <bit>
#include <cstdint>

// The matrix's translation row is the only copy of the translation; the valid flag and the scale live in
// the spare lanes of rows 0 and 1, so a transform is 80 bytes and goes to matrix code without copying.
class mlTransform {
 public:
  // Identity rotation, zero translation, scale 1, matrix valid.
  constexpr mlTransform() : m_matrix(mlMatrix3x4Identity), m_rotation(mlQuaternionIdentity) {
    m_matrix.row0.spare = FlagLane(true);
    m_matrix.row1.spare = 1.0f;
  }
  // Matrix stale.
  mlTransform(const mlQuaternion& rotation, const mlVector3D& translation, float scale);
  // Copies rotation, translation and scale; the copy's matrix is stale.
  mlTransform(const mlTransform& other);
  mlTransform& operator=(const mlTransform& other);

  const mlQuaternion& GetRotation() const { return m_rotation; }
  const mlVector3D& GetTranslation() const { return m_matrix.row3; }
  float GetScale() const { return m_matrix.row1.spare; }

  void SetRotation(const mlQuaternion& rotation);
  void SetScale(float scale);
  // Leaves the matrix's valid flag as it is: the translation row is the stored translation.
  void SetTranslation(const mlVector3D& translation);
  // The new rotation applies after the old one.
  void ApplyRotation(const mlQuaternion& rotation);
  void ApplyScale(float scale);
  void ApplyTranslation(const mlVector3D& offset);

  bool IsMatrixValid() const { return (std::bit_cast<std::uint32_t>(m_matrix.row0.spare) & 0xFFu) != 0; }
  // The matrix, rebuilt first when stale. Its spare lanes hold the flag and the scale: read rows only.
  const mlMatrix3x4& GetMatrix() const;
  // Rows 0-2 = scale * the rotation rows, flag valid.
  void UpdateMatrixAlways() const;
  // Rotation, scale and translation from an affine matrix: each axis row normalised on its own, the scale
  // taken from the length of row 0 alone.
  void SetMatrix(const mlMatrix3x4& m);

  // Through the quaternion; the matrix is not used.
  mlVector3D TransformPoint(const mlVector3D& p) const;
  mlVector3D TransformVector(const mlVector3D& v) const;
  // Through the matrix, refreshed when stale: the transposed axes divided by the squared scale.
  mlVector3D TransformPointInverse(const mlVector3D& p) const;
  mlVector3D TransformVectorInverse(const mlVector3D& v) const;
  // Through the matrix; out may be in.
  void TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const;

  void Invert();
  void Interpolate(float t, const mlTransform& a, const mlTransform& b);
  // This transform followed by `parent`.
  void TransformSelf(const mlTransform& parent);

 private:
  static constexpr float FlagLane(bool valid) { return std::bit_cast<float>(std::uint32_t{valid ? 1u : 0u}); }
  void SetMatrixValid(bool valid) const { m_matrix.row0.spare = FlagLane(valid); }
  void SetScaleLane(float scale) { m_matrix.row1.spare = scale; }

  mutable mlMatrix3x4 m_matrix;
  mlQuaternion m_rotation;
};

static_assert(sizeof(mlTransform) == 80);

extern const mlTransform mlTransformIdentity;

// out = a, then b (b is the parent of a); out may be a or b.
void mlCombineTransform(mlTransform& out, const mlTransform& a, const mlTransform& b);
// out = a, then the inverse of b.
void mlCombineTransformInverse(mlTransform& out, const mlTransform& a, const mlTransform& b);
