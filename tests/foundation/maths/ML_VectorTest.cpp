/*
 * Checks the 2D, 3D and 4D vectors: how they lie in memory, which inputs NormaliseSafe accepts,
 * the sense of the cross product, operators, and conversions between widths. Each test builds its
 * own vectors, so they can run in any order. Comparisons through ts::VectorNear pass 0.0f where
 * the inputs and results have exact float values, and a small tolerance where rounding enters.
 */
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// With z at offset 8 and a size of 16, four bytes follow the three floats; the packed form, at 12
// bytes, has no such room.
TEST(MathsVector, LayoutMovesAsQuadwords) {
  EXPECT_EQ(sizeof(mlVector3D), 16u);
  EXPECT_EQ(alignof(mlVector3D), 16u);
  EXPECT_EQ(sizeof(mlVector4D), 16u);
  EXPECT_EQ(alignof(mlVector4D), 16u);
  EXPECT_EQ(sizeof(mlVector3DPacked), 12u);
  EXPECT_EQ(sizeof(mlVector2D), 8u);
  EXPECT_EQ(offsetof(mlVector3D, z), 8u);
}

struct RefusedCase {
  mlVector3D input;
  const char* what;
};

// The limits apply to the sum of the absolute components, not to the length: (6e17, -6e17, 0) is
// about 8.5e17 long but sums to 1.2e18. Both limits are themselves refused, 1e18 at the top and
// 2e-18 at the bottom.
TEST(MathsVector, NormaliseSafeRefusesOutsideItsRange) {
  const RefusedCase cases[] = {
      {mlVector3D(0.0f, 0.0f, 0.0f), "zero"},
      {mlVector3D(1e18f, 0.0f, 0.0f), "sum exactly at the upper limit"},
      {mlVector3D(6e17f, -6e17f, 0.0f), "sum of absolutes over the upper limit"},
      {mlVector3D(1e-18f, 1e-18f, 0.0f), "sum exactly at the lower limit"},
      {mlVector3D(std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f), "not a number"},
      {mlVector3D(std::numeric_limits<float>::infinity(), 1.0f, 0.0f), "infinite"},
  };
  for (const RefusedCase& c : cases) {
    mlVector3D v = c.input;
    EXPECT_FALSE(v.NormaliseSafe()) << c.what;
    // Bytes are compared because a NaN never equals itself, so a float comparison would fail for
    // that case even when nothing was written. Twelve bytes cover x, y and z and leave out the
    // fourth float.
    EXPECT_EQ(std::memcmp(&v, &c.input, 12), 0) << c.what << ": the vector must be left as it was";
  }
}

TEST(MathsVector, NormaliseSafeAcceptsWithinItsRange) {
  mlVector3D v(3.0f, 4.0f, 0.0f);
  EXPECT_TRUE(v.NormaliseSafe());
  EXPECT_TRUE(ts::VectorNear(v, mlVector3D(0.6f, 0.8f, 0.0f), 1e-6f));

  // Just inside the lower limit: the square, 9e-36, is still a normal float, so the length keeps
  // its precision.
  mlVector3D tiny(3e-18f, 0.0f, 0.0f);
  EXPECT_TRUE(tiny.NormaliseSafe());
  EXPECT_TRUE(ts::VectorNear(tiny, mlVectorX, 1e-6f));

  mlVector3D large(9e17f, 0.0f, 0.0f);
  EXPECT_TRUE(large.NormaliseSafe());
  EXPECT_TRUE(ts::VectorNear(large, mlVectorX, 1e-6f));
}

TEST(MathsVector, NormaliseSafeOfTheOtherWidths) {
  mlVector2D zero2(0.0f, 0.0f);
  EXPECT_FALSE(zero2.NormaliseSafe());
  mlVector2D v2(3.0f, 4.0f);
  EXPECT_TRUE(v2.NormaliseSafe());
  EXPECT_FLOAT_EQ(v2.x, 0.6f);
  EXPECT_FLOAT_EQ(v2.y, 0.8f);

  mlVector4D big4(1e18f, 0.0f, 0.0f, 0.0f);
  EXPECT_FALSE(big4.NormaliseSafe());
  EXPECT_EQ(big4.x, 1e18f);
  // The length is sqrt(4) = 2, so each component becomes 0.5.
  mlVector4D v4(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_TRUE(v4.NormaliseSafe());
  EXPECT_FLOAT_EQ(v4.w, 0.5f);
  EXPECT_FLOAT_EQ(v4.Magnitude(), 1.0f);
}

// Swapping the operands of a cross product flips its sign, so a left-handed version would give the
// negated axis in all three cyclic pairs.
TEST(MathsVector, CrossProductIsRightHanded) {
  EXPECT_TRUE(ts::VectorNear(mlVectorCross(mlVectorX, mlVectorY), mlVectorZ, 0.0f));
  EXPECT_TRUE(ts::VectorNear(mlVectorCross(mlVectorY, mlVectorZ), mlVectorX, 0.0f));
  EXPECT_TRUE(ts::VectorNear(mlVectorCross(mlVectorZ, mlVectorX), mlVectorY, 0.0f));
  EXPECT_FLOAT_EQ(mlVectorCross2D(mlVector2D(1.0f, 0.0f), mlVector2D(0.0f, 1.0f)), 1.0f);
}

TEST(MathsVector, ArithmeticAndAccess) {
  mlVector3D v(1.0f, 2.0f, 3.0f);
  v += mlVector3D(1.0f, 1.0f, 1.0f);
  v -= mlVector3D(0.5f, 0.5f, 0.5f);
  // (1, 2, 3) becomes (2, 3, 4), then (1.5, 2.5, 3.5), then (3, 5, 7).
  v *= 2.0f;
  EXPECT_TRUE(ts::VectorNear(v, mlVector3D(3.0f, 5.0f, 7.0f), 0.0f));
  v[1] = 9.0f;
  EXPECT_EQ(v.y, 9.0f);
  EXPECT_EQ(v[2], 7.0f);
  // Vector times vector is the dot product: 4 + 10 + 18 = 32.
  EXPECT_FLOAT_EQ(mlVector3D(1.0f, 2.0f, 3.0f) * mlVector3D(4.0f, 5.0f, 6.0f), 32.0f);
  EXPECT_FLOAT_EQ(mlDistanceBetween(mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(4.0f, 5.0f, 1.0f)), 5.0f);
  EXPECT_TRUE(ts::VectorNear(mlInterpolate(0.25f, mlVector3D(0.0f, 4.0f, 8.0f), mlVector3D(4.0f, 0.0f, 8.0f)),
                             mlVector3D(1.0f, 3.0f, 8.0f), 1e-6f));
  // The factor is not clamped to 0..1, so 2 runs on past the second vector.
  EXPECT_TRUE(ts::VectorNear(mlInterpolate(2.0f, mlVector3DZero, mlVector3DOne), mlVector3D(2.0f, 2.0f, 2.0f), 0.0f));
  EXPECT_FLOAT_EQ(mlVector4D(1.0f, 2.0f, 3.0f, 4.0f) * mlVector4D(1.0f, 1.0f, 1.0f, 1.0f), 10.0f);
  const mlVector4D scaled = 2.0f * mlVector4D(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(scaled.w, 8.0f);
}

TEST(MathsVector, CopiesAndConversions) {
  mlVector3D source(1.0f, 2.0f, 3.0f);
  source.spare = 42.0f;
  const mlVector3D copy(source);
  EXPECT_EQ(copy.spare, 42.0f);  // copies move the whole quadword

  const mlVector3DPacked packed = {4.0f, 5.0f, 6.0f};
  EXPECT_TRUE(ts::VectorNear(mlVector3D(packed), mlVector3D(4.0f, 5.0f, 6.0f), 0.0f));

  const mlVector4D widened = mlVectorConvertTo4D(source);
  // Widening writes w as 0 instead of carrying over the 42 held in spare.
  EXPECT_EQ(widened.w, 0.0f);
  EXPECT_TRUE(ts::VectorNear(mlVectorConvertTo3D(widened), source, 0.0f));
  const mlVector2D flat = mlVectorConvertTo2D(source);
  EXPECT_EQ(flat.y, 2.0f);
  // z is lost on the way to 2D and comes back as 0, so (1, 2, 3) returns as (1, 2, 0).
  EXPECT_TRUE(ts::VectorNear(mlVectorConvertTo3D(flat), mlVector3D(1.0f, 2.0f, 0.0f), 0.0f));
}

}  // namespace
