/*
 * Checks the 3x3, 3x4 and 4x4 matrices: products, inverses, transposes, point transforms and the
 * rotation between two vectors. Points are row vectors, with translation in row3, and a product of
 * a and b applies b first and then a. Most tests compare a fast operation with a slower
 * equivalent, such as ReferenceProduct or two transforms in a row, using random input. Several
 * also write the result over an operand, which the operations must allow.
 */
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_MatrixUtility.h"
#include "foundation/maths/ML_Quaternion.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A scalar reading of the documented product rule, element by element.
mlMatrix3x4 ReferenceProduct(const mlMatrix3x4& a, const mlMatrix3x4& b) {
  // Row pointers let the loops address the named rows by index.
  const mlVector3D* ar[4] = {&a.row0, &a.row1, &a.row2, &a.row3};
  const mlVector3D* br[4] = {&b.row0, &b.row1, &b.row2, &b.row3};
  mlMatrix3x4 out;
  mlVector3D* outRows[4] = {&out.row0, &out.row1, &out.row2, &out.row3};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) {
        // Row i of the result is row i of b sent through the 3x3 part of a, which is what makes b
        // act first.
        sum += (*br[i])[k] * (*ar[k])[j];
      }
      // Row 3 is a position, so b's translation is turned by a and then a's own translation is
      // added. The other rows are directions and take none.
      if (i == 3) {
        sum += (*ar[3])[j];
      }
      (*outRows[i])[j] = sum;
    }
  }
  return out;
}

// The rows are arbitrary, so the matrix may be skewed, scaled or close to singular; a test that
// inverts it has to filter the bad ones out.
mlMatrix3x4 RandomAffine(ts::MathsRandom& random) {
  return mlMatrix3x4(random.Vector(2.0f), random.Vector(2.0f), random.Vector(2.0f), random.Vector(50.0f));
}

TEST(MathsMatrix, ProductAppliesTheRightOperandFirst) {
  mlMatrix3x4 translation = mlMatrix3x4Identity;
  translation.SetTranslation(mlVector3D(10.0f, 0.0f, 0.0f));
  // A quarter turn about Z, which takes the x axis to the y axis.
  const mlMatrix3x4 rotation(mlQuaternion(mlAxis::Z, 0.5f * 3.14159265f));

  mlMatrix3x4 product;
  mlMatrixMultiply(product, translation, rotation);
  const mlVector3D p(1.0f, 0.0f, 0.0f);
  // R(p) + T = (0, 1, 0) + (10, 0, 0); translating first would give R(p + T) = (0, 11, 0).
  EXPECT_TRUE(ts::VectorNear(product.TransformPoint(p), mlVector3D(10.0f, 1.0f, 0.0f), 1e-3f));
  EXPECT_TRUE(ts::VectorNear(product.TransformPoint(p), translation.TransformPoint(rotation.TransformPoint(p)), 1e-5f));
}

TEST(MathsMatrix, ProductMatchesTheRuleAndMayOverwriteAnOperand) {
  ts::MathsRandom random(3);
  for (int i = 0; i < 200; ++i) {
    const mlMatrix3x4 a = RandomAffine(random);
    const mlMatrix3x4 b = RandomAffine(random);
    const mlMatrix3x4 expected = ReferenceProduct(a, b);

    mlMatrix3x4 separate;
    mlMatrixMultiply(separate, a, b);
    // The tolerance allows for sums being rounded in a different order from the scalar version.
    ASSERT_TRUE(ts::MatrixNear(separate, expected, 1e-4f));

    // Here the destination is also the left operand. If rows were stored before the inputs had
    // been read, later rows would use overwritten values, so the result must match the separate
    // one exactly.
    mlMatrix3x4 intoA = a;
    mlMatrixMultiply(intoA, intoA, b);
    ASSERT_TRUE(ts::MatrixNear(intoA, separate, 0.0f));
    mlMatrix3x4 intoB = b;
    mlMatrixMultiply(intoB, a, intoB);
    ASSERT_TRUE(ts::MatrixNear(intoB, separate, 0.0f));

    // Composition: the product maps a point as b then a.
    const mlVector3D p = random.Vector(10.0f);
    ASSERT_TRUE(ts::VectorNear(separate.TransformPoint(p), a.TransformPoint(b.TransformPoint(p)), 1e-3f));
  }
}

TEST(MathsMatrix, SpareLanesNeverEnterTheArithmetic) {
  mlMatrix3x4 a = mlMatrix3x4Identity;
  mlMatrix3x4 b = mlMatrix3x4Identity;
  // spare is an extra lane beside x, y and z. NaN and infinity would spread into any sum that
  // touched them, so a clean result shows that the lane was left out.
  a.row0.spare = std::numeric_limits<float>::quiet_NaN();
  a.row3.spare = std::numeric_limits<float>::infinity();
  b.row1.spare = std::numeric_limits<float>::quiet_NaN();
  b.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
  mlMatrix3x4 out;
  mlMatrixMultiply(out, a, b);
  // The left operand is the identity apart from its spare lanes, so the product must equal b
  // exactly.
  EXPECT_TRUE(ts::MatrixNear(out, b, 0.0f));

  mlVector3D points[2] = {mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(-1.0f, 0.0f, 2.0f)};
  points[0].spare = std::numeric_limits<float>::quiet_NaN();
  a.TransformPoints(points, points, 2);
  EXPECT_TRUE(ts::VectorNear(points[0], mlVector3D(1.0f, 1.0f, 1.0f), 0.0f));
}

TEST(MathsMatrix, InverseUndoesTheMatrix) {
  ts::MathsRandom random(5);
  int tested = 0;
  for (int i = 0; i < 500; ++i) {
    const mlMatrix3x4 m = RandomAffine(random);
    // The * between vectors is a dot product, so this is the determinant as a triple product of
    // the rows. Close to zero, the inverse would magnify rounding errors past the tolerance.
    const float det = m.row0 * mlVectorCross(m.row1, m.row2);
    if (std::fabs(det) < 0.5f) {
      continue;  // keep the conditioning reasonable for float tolerances
    }
    ++tested;
    mlMatrix3x4 inverse;
    mlMatrixInvert(inverse, m);
    const mlVector3D p = random.Vector(20.0f);
    ASSERT_TRUE(ts::VectorNear(inverse.TransformPoint(m.TransformPoint(p)), p, 2e-3f));
    ASSERT_TRUE(ts::VectorNear(m.TransformPoint(inverse.TransformPoint(p)), p, 2e-3f));
    mlMatrix3x4 identity;
    mlMatrixMultiply(identity, m, inverse);
    ASSERT_TRUE(ts::MatrixNear(identity, mlMatrix3x4Identity, 2e-3f));
  }
  // Guards against the filter above skipping so many matrices that the test proves little.
  EXPECT_GT(tested, 100);
}

TEST(MathsMatrix, TransposedTransformsUndoARigidMatrix) {
  ts::MathsRandom random(7);
  for (int i = 0; i < 100; ++i) {
    mlMatrix3x4 m(random.Rotation());
    m.SetTranslation(random.Vector(100.0f));
    const mlVector3D p = random.Vector(100.0f);
    // For a pure rotation the transpose is the inverse. The point form must also take the
    // translation off before it turns back; the vector form ignores translation.
    ASSERT_TRUE(ts::VectorNear(m.TransformPointByTranspose(m.TransformPoint(p)), p, 1e-3f));
    ASSERT_TRUE(ts::VectorNear(m.TransformVectorByTranspose(m.TransformVector(p)), p, 1e-3f));

    mlMatrix3x3 r;
    r.SetRotation(random.Rotation());
    ASSERT_TRUE(ts::VectorNear(r.TransformByTranspose(r.Transform(p)), p, 1e-3f));
  }
}

TEST(MathsMatrix, BatchTransformMatchesSinglePoints) {
  ts::MathsRandom random(9);
  const mlMatrix3x4 m = RandomAffine(random);
  // 33 is one more than a multiple of 2, 4, 8 and 16, so a loop working in groups of those sizes
  // must also handle one point left over.
  mlVector3D in[33];
  mlVector3D out[33];
  for (mlVector3D& p : in) {
    p = random.Vector(10.0f);
  }
  m.TransformPoints(out, in, 33);
  for (int i = 0; i < 33; ++i) {
    ASSERT_TRUE(ts::VectorNear(out[i], m.TransformPoint(in[i]), 0.0f));
  }
  // The input is overwritten here, so this comes after the comparison with single points; out
  // keeps the results to check against.
  m.TransformPoints(in, in, 33);  // in place
  for (int i = 0; i < 33; ++i) {
    ASSERT_TRUE(ts::VectorNear(in[i], out[i], 0.0f));
  }
}

TEST(MathsMatrix, ThreeByThreeProductsAndTranspose) {
  ts::MathsRandom random(13);
  mlMatrix3x3 a(random.Vector(1.0f), random.Vector(1.0f), random.Vector(1.0f));
  mlMatrix3x3 b(random.Vector(1.0f), random.Vector(1.0f), random.Vector(1.0f));
  const mlVector3D v = random.Vector(3.0f);

  mlMatrix3x3 ab;
  mlMatrixMultiply(ab, a, b);
  EXPECT_TRUE(ts::VectorNear(ab.Transform(v), a.Transform(b.Transform(v)), 1e-5f));

  mlMatrix3x3 transposed;
  mlMatrixTranspose(transposed, a);
  EXPECT_TRUE(ts::VectorNear(transposed.Transform(v), a.TransformByTranspose(v), 1e-6f));
  mlMatrix3x3 inPlace = a;
  mlMatrixTranspose(inPlace, inPlace);
  EXPECT_TRUE(ts::VectorNear(inPlace.row1, transposed.row1, 0.0f));

  const mlMatrix3x3 abT = a.MultiplyByTranspose(b);
  // Element (i, j) is row i of a dotted with row j of b, so b never has to be transposed first.
  EXPECT_FLOAT_EQ(abT.row1.z, a.row1 * b.row2);
  EXPECT_FLOAT_EQ(abT.row2.x, a.row2 * b.row0);

  // The 3x4 form ignores the translation of its left operand.
  mlMatrix3x4 affine(a.row0, a.row1, a.row2, mlVector3D(100.0f, 100.0f, 100.0f));
  mlMatrix3x3 fromAffine;
  // The result has no row for a translation, so the 100s in the left operand must leave no trace
  // in it.
  mlMatrixMultiply(fromAffine, affine, b);
  EXPECT_TRUE(ts::VectorNear(fromAffine.Transform(v), ab.Transform(v), 1e-6f));
}

TEST(MathsMatrix, FourByFourWideningAndProduct) {
  mlMatrix3x4 affine(mlQuaternion(mlAxis::X, 0.7f));
  affine.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
  const mlMatrix4x4 wide(affine);
  // Widening adds a fourth column of 0, 0, 0, 1, which keeps w at 1 for points.
  EXPECT_EQ(wide.row0.w, 0.0f);
  EXPECT_EQ(wide.row3.w, 1.0f);
  const mlVector3D p(0.5f, -2.0f, 4.0f);
  // w = 1 brings in the translation row; with w = 0 the vector would be treated as a direction.
  const mlVector4D h = wide.TransformVector(mlVector4D(p.x, p.y, p.z, 1.0f));
  EXPECT_TRUE(ts::VectorNear(mlVectorConvertTo3D(h), affine.TransformPoint(p), 1e-6f));
  EXPECT_EQ(h.w, 1.0f);

  ts::MathsRandom random(17);
  mlMatrix4x4 a;
  mlMatrix4x4 b;
  mlVector4D* rows[8] = {&a.row0, &a.row1, &a.row2, &a.row3, &b.row0, &b.row1, &b.row2, &b.row3};
  for (mlVector4D* row : rows) {
    *row = mlVector4D(random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-2, 2));
  }
  mlMatrix4x4 ab;
  mlMatrixMultiply(ab, a, b);
  // w is 2 rather than 0 or 1, so a fourth row that is dropped or not scaled would show up in the
  // result.
  const mlVector4D v(1.0f, -1.0f, 0.5f, 2.0f);
  const mlVector4D expected = a.TransformVector(b.TransformVector(v));
  const mlVector4D actual = ab.TransformVector(v);
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  EXPECT_NEAR(actual.w, expected.w, 1e-4f);
  // Overwrites b, so it has to come after expected has been computed from b. The comparison is bit
  // for bit, stricter than a float comparison, which treats 0 and -0 as equal.
  mlMatrixMultiply(b, a, b);
  EXPECT_EQ(std::memcmp(&b, &ab, sizeof(ab)), 0);
}

TEST(MathsMatrix, RotationBetweenVectors) {
  mlMatrix3x3 out;
  mlMatrixUtility::MatrixFromVectorRotation(out, mlVectorY, mlVectorY);
  EXPECT_TRUE(ts::VectorNear(out.row0, mlVectorX, 0.0f));
  EXPECT_TRUE(ts::VectorNear(out.row2, mlVectorZ, 0.0f));
  // For opposite vectors the cross product is zero, so it gives no axis to turn about.
  mlMatrixUtility::MatrixFromVectorRotation(out, mlVectorY, mlVector3D(0.0f, -1.0f, 0.0f));
  EXPECT_TRUE(ts::VectorNear(out.row1, mlVectorY, 0.0f));  // opposite vectors give the identity as well

  ts::MathsRandom random(19);
  for (int i = 0; i < 200; ++i) {
    const mlVector3D from = random.UnitVector();
    const mlVector3D to = random.UnitVector();
    // For unit vectors this is the squared sine of the angle, so pairs within about 1.8 degrees of
    // parallel or opposite are skipped. The axis is poorly defined there, and opposite pairs do
    // not map from onto to at all.
    if (mlVectorCross(from, to).MagnitudeSquared() < 1e-3f) {
      continue;
    }
    mlMatrixUtility::MatrixFromVectorRotation(out, from, to);
    ASSERT_TRUE(ts::VectorNear(out.Transform(from), to, 1e-4f));
    // A rotation: the rows stay orthonormal.
    ASSERT_NEAR(out.row0 * out.row1, 0.0f, 1e-4f);
    ASSERT_NEAR(out.row2.Magnitude(), 1.0f, 1e-4f);
  }
}

}  // namespace
