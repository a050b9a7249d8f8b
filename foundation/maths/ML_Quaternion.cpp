/*
 * Builds, combines, applies and blends unit quaternions. Building one comes down to the cosine and
 * sine of half the turn, taken from fast trigonometry when an angle is given, or from square roots
 * when a matrix or a direction is given. Composite orientations are products whose rightmost
 * factor acts first. The rotation formulas rely on unit length without checking it, and
 * mlQuaternionInterpolate rescales its blend to restore it.
 */
#include "foundation/maths/ML_Quaternion.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Scalar.h"

namespace {

// Shortest arc: below this squared cross product the two directions count as parallel; the half-turn
// axis is taken against X unless the vector is already close to X.
constexpr float kQuaternionParallelLimit = 1.0e-7f;
constexpr float kQuaternionHalfTurnAxisLimit = 0.707f;

// Interpolation: closer than this (1 - cos) the weights are linear.
constexpr float kQuaternionLinearLimit = 0.01f;

// Look-at builders: horizontal or total lengths below this count as zero; cross products below the
// second limit count as parallel.
constexpr float kLookAtZeroLength = 1.0e-6f;
constexpr float kLookAtParallelLimit = 1.0e-7f;

inline float QuaternionMatrixElement(const mlMatrix3x3& m, int row, int column) {
  const mlVector3D& r = row == 0 ? m.row0 : (row == 1 ? m.row1 : m.row2);
  return r[column];
}

}  // namespace

// The identity from the initialiser list remains if axis matches none of the cases.
mlQuaternion::mlQuaternion(mlAxis axis, float angle) : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {
  float s;
  float c;
  mlSinCosFast(mlAngleNormalise(angle * 0.5f), &s, &c);
  switch (axis) {
    case mlAxis::X:
      *this = mlQuaternion(c, s, 0.0f, 0.0f);
      break;
    case mlAxis::Y:
      *this = mlQuaternion(c, 0.0f, s, 0.0f);
      break;
    case mlAxis::Z:
      *this = mlQuaternion(c, 0.0f, 0.0f, s);
      break;
  }
}

mlQuaternion::mlQuaternion(const mlVector3D& axis, float angle) {
  SetRotationAxisAndAngle(axis, angle);
}

void mlQuaternion::SetRotationAxisAndAngle(const mlVector3D& axis, float angle) {
  if (angle == 0.0f) {
    *this = mlQuaternionIdentity;
    return;
  }
  float s;
  float c;
  mlSinCosFast(mlAngleNormalise(angle * 0.5f), &s, &c);
  *this = mlQuaternion(c, s * axis.x, s * axis.y, s * axis.z);
}

mlQuaternion mlQuaternion::operator*(const mlQuaternion& b) const {
  return mlQuaternion(w * b.w - x * b.x - y * b.y - z * b.z, w * b.x + x * b.w + y * b.z - z * b.y,
                      w * b.y + y * b.w + z * b.x - x * b.z, w * b.z + z * b.w + x * b.y - y * b.x);
}

float mlQuaternion::Magnitude() const {
  return std::sqrt(MagnitudeSquared());
}

void mlQuaternion::Normalise() {
  const float inverse = mlInvSqrt(MagnitudeSquared());
  w *= inverse;
  x *= inverse;
  y *= inverse;
  z *= inverse;
}

// Unit length matters here: a quaternion of length 2 would also scale v by 4.
mlVector3D mlQuaternion::TransformVector(const mlVector3D& v) const {
  // q v q* = (w^2 - u.u) v + 2 (u.v) u + 2 w (u x v), with u the vector part.
  const mlVector3D u(x, y, z);
  const float scaleV = w * w - (u * u);
  const float scaleU = 2.0f * (u * v);
  const mlVector3D uxv = mlVectorCross(u, v);
  const float scaleCross = 2.0f * w;
  return mlVector3D(scaleV * v.x + scaleU * u.x + scaleCross * uxv.x, scaleV * v.y + scaleU * u.y + scaleCross * uxv.y,
                    scaleV * v.z + scaleU * u.z + scaleCross * uxv.z);
}

// TransformVector with v = +X multiplied out; w = z = 0.7071, a quarter turn about Z, gives (0, 1,
// 0).
mlVector3D mlQuaternion::TransformVectorX() const {
  return mlVector3D(w * w + x * x - y * y - z * z, 2.0f * (x * y + w * z), 2.0f * (x * z - w * y));
}

mlVector3D mlQuaternion::TransformVectorY() const {
  return mlVector3D(2.0f * (x * y - w * z), w * w + y * y - x * x - z * z, 2.0f * (y * z + w * x));
}

mlVector3D mlQuaternion::TransformVectorZ() const {
  return mlVector3D(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), w * w + z * z - x * x - y * y);
}

// Row i is the image of axis i. The diagonal uses the 1 - 2(...) form, which matches
// TransformVectorX, Y and Z only for a unit quaternion.
void mlInternal::RotationRows(const mlQuaternion& q, mlVector3D& row0, mlVector3D& row1, mlVector3D& row2) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  row0.Set(1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y + 2.0f * z * w, 2.0f * x * z - 2.0f * y * w);
  row1.Set(2.0f * x * y - 2.0f * z * w, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z + 2.0f * x * w);
  row2.Set(2.0f * x * z + 2.0f * y * w, 2.0f * y * z - 2.0f * x * w, 1.0f - 2.0f * x * x - 2.0f * y * y);
}

mlQuaternion mlQuaternionFromRotationMatrix(const mlMatrix3x3& m) {
  const float trace = m.row0.x + m.row1.y + m.row2.z;
  // For a rotation 1 + trace is 4w^2, so r is 2w. The identity has trace 3, giving r = 2, w = 1
  // and s = 0.25.
  if (trace > 0.0f) {
    const float r = std::sqrt(1.0f + trace);
    const float s = 0.5f / r;
    return mlQuaternion(r * 0.5f, s * (m.row1.z - m.row2.y), s * (m.row2.x - m.row0.z), s * (m.row0.y - m.row1.x));
  }

  // With w small, dividing by it would lose precision, so the largest diagonal element picks the
  // largest vector component to solve for first. A half turn about X has diagonal (1, -1, -1): i =
  // 0, r = 2, x = 1 and w = 0.
  int i = 0;
  if (m.row1.y > m.row0.x) {
    i = 1;
  }
  if (m.row2.z > QuaternionMatrixElement(m, i, i)) {
    i = 2;
  }
  // j and k follow i in cyclic order, which keeps the sign of the difference used for w right for
  // each i.
  const int j = (i + 1) % 3;
  const int k = (j + 1) % 3;

  float r = std::sqrt(1.0f + QuaternionMatrixElement(m, i, i) -
                      (QuaternionMatrixElement(m, j, j) + QuaternionMatrixElement(m, k, k)));
  float vector[3];
  vector[i] = r * 0.5f;
  // A zero root stays zero, so the other components come out 0 instead of dividing by zero.
  if (r != 0.0f) {
    r = 0.5f / r;
  }
  const float w = r * (QuaternionMatrixElement(m, j, k) - QuaternionMatrixElement(m, k, j));
  vector[j] = r * (QuaternionMatrixElement(m, i, j) + QuaternionMatrixElement(m, j, i));
  vector[k] = r * (QuaternionMatrixElement(m, i, k) + QuaternionMatrixElement(m, k, i));
  return mlQuaternion(w, vector[0], vector[1], vector[2]);
}

mlQuaternion mlQuaternionFromVectorRotation(const mlVector3D& from, const mlVector3D& to) {
  const mlVector3D c = mlVectorCross(from, to);
  const float cc = c * c;
  if (cc < kQuaternionParallelLimit) {
    // Parallel directions leave no usable cross product: the same direction needs no turn, the
    // opposite one needs a half turn.
    if (from * to > 0.0f) {
      return mlQuaternionIdentity;
    }
    // Half turn about an axis at right angles to `from`. The axis against X vanishes when `from` lies
    // along -X; the axis against Y serves then.
    mlVector3D againstX = mlVectorCross(from, mlVectorX);
    mlVector3D againstY = mlVectorCross(from, mlVectorY);
    mlVector3D& first = from.x < kQuaternionHalfTurnAxisLimit ? againstX : againstY;
    mlVector3D& second = from.x < kQuaternionHalfTurnAxisLimit ? againstY : againstX;
    mlVector3D axis = first;
    if (!axis.NormaliseSafe()) {
      axis = second;
      axis.Normalise();
    }
    return mlQuaternion(0.0f, axis.x, axis.y, axis.z);
  }
  float d = from * to;
  // Rounding can carry the dot product of unit vectors just past 1, which would put a negative
  // number under one of the roots below.
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  const float w = std::sqrt((1.0f + d) * 0.5f);
  // Dividing by cc makes k*c as long as the sine of the half angle. From +X to +Y, c = (0, 0, 1),
  // cc = 1 and d = 0, so w and z are both 0.7071.
  const float k = std::sqrt((1.0f - d) / (2.0f * cc));
  return mlQuaternion(w, k * c.x, k * c.y, k * c.z);
}

mlQuaternion mlQuaternionInterpolate(float t, const mlQuaternion& a, const mlQuaternion& b, int extraHalfTurns) {
  float cosT = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  bool negateB = false;
  // q and -q are the same rotation; a negative cosine means b lies on the far side, so its
  // negative gives the shorter arc.
  if (cosT < 0.0f) {
    cosT = -cosT;
    negateB = true;
  }

  float weightA;
  float weightB;
  // Near-equal inputs would make the division by the sine of the angle below blow up.
  if (1.0f - cosT < kQuaternionLinearLimit) {
    weightA = 1.0f - t;
    weightB = t;
  } else {
    const float angle = mlArcCosFast(cosT);
    const float inverse = 1.0f / mlSinFast(mlAngleNormalise(angle));
    // Adding whole half turns still ends on b: at t = 1 weightA is the sine of a multiple of pi,
    // about 0, and weightB is about 1 or -1, the same rotation either way.
    const float path = angle + mlPi * static_cast<float>(extraHalfTurns);
    weightB = mlSinFast(mlAngleNormalise(t * path)) * inverse;
    weightA = mlSinFast(mlAngleNormalise(angle - t * path)) * inverse;
  }
  if (negateB) {
    weightB = -weightB;
  }

  mlQuaternion result(weightA * a.w + weightB * b.w, weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y,
                      weightA * a.z + weightB * b.z);
  // Linear weights cut straight across the arc and give a result shorter than 1.
  result.Normalise();
  return result;
}

mlQuaternion mlQuaternionInterpolateFromIdentity(float t, const mlQuaternion& q) {
  return mlQuaternionInterpolate(t, mlQuaternionIdentity, q, 0);
}

// Bank about X acts first, then pitch, then heading. Heading 0 becomes a quarter turn about Z,
// taking +X to +Y. Pitch is negated because a positive turn about Y swings +X toward -Z.
mlQuaternion mlQuaternionFromHeadingPitchBank(float heading, float pitch, float bank) {
  return mlQuaternion(mlAxis::Z, mlHalfPi - heading) * mlQuaternion(mlAxis::Y, -pitch) * mlQuaternion(mlAxis::X, bank);
}

mlQuaternion mlQuaternionFromDirection(const mlVector3D& d, float bank) {
  return mlQuaternion(mlAxis::Z, std::atan2(d.y, d.x)) * mlQuaternion(mlAxis::Y, -mlArcSinFast(d.z)) *
         mlQuaternion(mlAxis::X, bank);
}

namespace {

// The half-angle cosine and sine of the heading that turns +X toward (dx, dy); (1, 0) for a zero length.
void LookAtHeadingPair(float dx, float dy, float horizontal, float& w, float& z) {
  if (horizontal < kLookAtZeroLength) {
    w = 1.0f;
    z = 0.0f;
    return;
  }
  // The sum of (horizontal, 0) and (dx, dy) points along half the heading, so normalising it gives
  // the pair without trigonometry.
  if (dx > 0.0f) {
    const float a = dx + horizontal;
    const float s = 1.0f / std::sqrt(a * a + dy * dy);
    w = a * s;
    z = dy * s;
  } else {
    // For dx <= 0 that sum can cancel to zero, so a vector at right angles to it is used instead:
    // (-1, 0) gives a = 2, w = 0, z = 1.
    const float a = horizontal - dx;
    const float s = 1.0f / std::sqrt(a * a + dy * dy);
    w = dy * s;
    z = a * s;
  }
}

}  // namespace

mlQuaternion mlLookAtConstrainedToZ(const mlVector3D& d) {
  const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
  float w;
  float z;
  LookAtHeadingPair(d.x, d.y, horizontal, w, z);
  return mlQuaternion(w, 0.0f, 0.0f, z);
}

mlQuaternion mlLookAtConstrainedToYThenZ(const mlVector3D& d) {
  const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
  float wz;
  float zz;
  LookAtHeadingPair(d.x, d.y, horizontal, wz, zz);

  const float total = std::sqrt(horizontal * horizontal + d.z * d.z);
  float cy = 1.0f;
  float sy = 0.0f;
  if (total >= kLookAtZeroLength) {
    // Straight up or down: a equals the length of d.z, so +Z gives cy = sy = 0.7071, a
    // quarter-turn pitch.
    if (horizontal <= 0.0f) {
      const float a = total - horizontal;
      const float s = 1.0f / std::sqrt(a * a + d.z * d.z);
      cy = d.z * s;
      sy = a * s;
    } else {
      const float a = horizontal + total;
      const float s = 1.0f / std::sqrt(a * a + d.z * d.z);
      cy = a * s;
      sy = d.z * s;
    }
  }
  // The product of the heading (wz, 0, 0, zz) and the pitch (cy, 0, -sy, 0) with its zero terms
  // left out; sy is negated so that a positive d.z raises +X.
  return mlQuaternion(wz * cy, zz * sy, -wz * sy, zz * cy);
}

mlQuaternion mlLookAtUnconstrained(const mlVector3D& d) {
  mlVector3D n = d;
  n.Normalise();
  // The cross product of +X and n is (0, -n.z, n.y), so s2 is its squared length and the result
  // has no x component.
  const float s2 = n.z * n.z + n.y * n.y;
  if (s2 < kLookAtParallelLimit) {
    // Facing along -X, a half turn about Z is chosen, which keeps +Z up.
    return n.x > 0.0f ? mlQuaternionIdentity : mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
  }
  const float c = n.x < -1.0f ? -1.0f : (n.x > 1.0f ? 1.0f : n.x);
  const float w = std::sqrt((1.0f + c) * 0.5f);
  const float k = std::sqrt((1.0f - c) / (2.0f * s2));
  return mlQuaternion(w, 0.0f, -n.z * k, n.y * k);
}
