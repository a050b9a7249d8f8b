/*
 * Converts between float quaternions and 16-bit components, and does arithmetic directly on the
 * packed values. There are two ways back to 16 bits: the constructors and the binary operators
 * clamp through Clamp or Saturate, while operator*= and GetTransformed keep the low 16 bits
 * through Wrap. The two agree up to ±32700 and part beyond it.
 */
#include "animation/AN_PackedQuaternion.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector4D.h"

const float anPackedQuaternionRes = 1.0f / 30000.0f;

namespace {

// Truncates toward zero and saturates at ±32700; NaN counts as 0.
int Saturate(float value) {
  if (!(value == value)) return 0;
  // Compared before the cast, because converting a float outside the range of int is undefined in
  // C++.
  if (value >= static_cast<float>(anPackedQuaternion::kLimit)) return anPackedQuaternion::kLimit;
  if (value <= -static_cast<float>(anPackedQuaternion::kLimit)) return -anPackedQuaternion::kLimit;
  return static_cast<int>(value);
}

int Clamp(int value) {
  return value > anPackedQuaternion::kLimit
             ? anPackedQuaternion::kLimit
             : (value < -anPackedQuaternion::kLimit ? -anPackedQuaternion::kLimit : value);
}

// Truncates toward zero through a 32-bit integer (saturating at its range) and keeps the low 16 bits.
std::int16_t Wrap(float value) {
  // 2147483520 is the largest float below 2^31, so whatever reaches the plain cast fits in 32
  // bits.
  std::int32_t whole = 0;
  if (!(value == value)) {
    whole = 0;
  } else if (value >= 2147483520.0f) {
    whole = INT32_MAX;
  } else if (value <= -2147483648.0f) {
    whole = INT32_MIN;
  } else {
    whole = static_cast<std::int32_t>(value);
  }
  // Goes through unsigned types to cut off the high bits: 40000 comes out as 40000 - 65536 =
  // -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole) & 0xFFFFu));
}

}  // namespace

anPackedQuaternion::anPackedQuaternion(int pw, int px, int py, int pz)
    : w(static_cast<std::int16_t>(Clamp(pw))),
      x(static_cast<std::int16_t>(Clamp(px))),
      y(static_cast<std::int16_t>(Clamp(py))),
      z(static_cast<std::int16_t>(Clamp(pz))) {}

// The vector's x holds w, so the members are shifted by one: v.y goes to x, v.z to y and v.w to z.
// A component of 0.5 is stored as 15000.
anPackedQuaternion::anPackedQuaternion(const mlVector4D& v)
    : w(static_cast<std::int16_t>(Saturate(30000.0f * v.x))),
      x(static_cast<std::int16_t>(Saturate(30000.0f * v.y))),
      y(static_cast<std::int16_t>(Saturate(30000.0f * v.z))),
      z(static_cast<std::int16_t>(Saturate(30000.0f * v.w))) {}

anPackedQuaternion anPackedQuaternion::operator+(const anPackedQuaternion& o) const {
  // The sums are made in int and clamped by the constructor, so 20000 + 20000 gives 32700 and does
  // not wrap.
  return anPackedQuaternion(w + o.w, x + o.x, y + o.y, z + o.z);
}

anPackedQuaternion anPackedQuaternion::operator-(const anPackedQuaternion& o) const {
  return anPackedQuaternion(w - o.w, x - o.x, y - o.y, z - o.z);
}

anPackedQuaternion anPackedQuaternion::operator*(float factor) const {
  return anPackedQuaternion(Saturate(w * factor), Saturate(x * factor), Saturate(y * factor), Saturate(z * factor));
}

anPackedQuaternion operator*(float factor, const anPackedQuaternion& q) {
  return q * factor;
}

anPackedQuaternion& anPackedQuaternion::operator*=(float factor) {
  w = Wrap(w * factor);
  x = Wrap(x * factor);
  y = Wrap(y * factor);
  z = Wrap(z * factor);
  return *this;
}

anPackedQuaternion anPackedQuaternion::GetTransformed(const mlTransform& xf) const {
  const mlVector3D v(x * anPackedQuaternionRes, y * anPackedQuaternionRes, z * anPackedQuaternionRes);
  const mlVector3D t = xf.TransformVector(v);
  return anPackedQuaternion(w, Wrap(t.x * 30000.0f), Wrap(t.y * 30000.0f), Wrap(t.z * 30000.0f));
}

mlVector4D anPackedQuaternion::Decode() const {
  return mlVector4D(w * anPackedQuaternionRes, x * anPackedQuaternionRes, y * anPackedQuaternionRes,
                    z * anPackedQuaternionRes);
}

void gxSerialise(pkSerialiser& s, anPackedQuaternion& value) {
  // Copied out and back, so one loop serves both directions; on output the members get their own
  // values again.
  short parts[4] = {value.w, value.x, value.y, value.z};
  for (short& part : parts) s.Serialise(part);
  s.TextNewLine();
  value.w = parts[0];
  value.x = parts[1];
  value.y = parts[2];
  value.z = parts[3];
}
