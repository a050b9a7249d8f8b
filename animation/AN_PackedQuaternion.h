// A rotation quaternion in four signed 16-bit integers (w, x, y, z), each component × 30000 and kept
// within ±32700: half the memory of a float quaternion for rotation keys.
#pragma once
#include <cstdint>

class mlTransform;
class mlVector4D;
class pkSerialiser;

// Decodes one stored value: 1/30000.
extern const float anPackedQuaternionRes;

class anPackedQuaternion {
 public:
  static constexpr int kScale = 30000;
  static constexpr int kLimit = 32700;

  anPackedQuaternion() = default;
  // Each value clamped to ±32700.
  anPackedQuaternion(int pw, int px, int py, int pz);
  // Each component × 30000, clamped, truncated toward zero. The vector holds w first.
  explicit anPackedQuaternion(const mlVector4D& v);

  anPackedQuaternion operator+(const anPackedQuaternion& o) const;
  anPackedQuaternion operator-(const anPackedQuaternion& o) const;
  // Each value × factor, truncated and clamped.
  anPackedQuaternion operator*(float factor) const;
  // Each value × factor, truncated, kept as its low 16 bits (no clamping).
  anPackedQuaternion& operator*=(float factor);
  // w unchanged; the vector part mapped by the transform's scale and rotation.
  anPackedQuaternion GetTransformed(const mlTransform& xf) const;

  // The decoded value, w first.
  mlVector4D Decode() const;

  std::int16_t w;
  std::int16_t x;
  std::int16_t y;
  std::int16_t z;
};

static_assert(sizeof(anPackedQuaternion) == 8);

anPackedQuaternion operator*(float factor, const anPackedQuaternion& q);

// w, x, y, z as four 16-bit integers, then a line end.
void gxSerialise(pkSerialiser& s, anPackedQuaternion& value);
