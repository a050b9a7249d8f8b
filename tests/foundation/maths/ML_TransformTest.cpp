/*
 * Checks a transform made of rotation, translation and one scale, together with the matrix it
 * caches. Points can go through the stored parts directly or through the matrix, and the tests
 * hold both paths, their inverses and the combined forms to the same results. The matrix carries a
 * validity flag: most changes clear it, and asking for the matrix rebuilds it. A new operation
 * that alters rotation or scale must clear the flag too, or the matrix path would return old
 * results.
 */
#include "foundation/maths/ML_Transform.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Rotations built from the fast sine and cosine are unit only to about 1e-4; the matrix and the
// quaternion paths agree exactly on unit quaternions.
mlQuaternion Unit(mlQuaternion q) {
  // The argument is a copy, so the caller's quaternion is left as it was.
  q.Normalise();
  return q;
}

TEST(MathsTransform, DefaultIsAValidIdentity) {
  const mlTransform t;
  EXPECT_TRUE(t.IsMatrixValid());
  EXPECT_EQ(t.GetScale(), 1.0f);
  EXPECT_TRUE(ts::MatrixNear(t.GetMatrix(), mlMatrix3x4Identity, 0.0f));
  EXPECT_TRUE(mlTransformIdentity.IsMatrixValid());
  EXPECT_TRUE(ts::VectorNear(mlTransformIdentity.TransformPoint(mlVector3D(1.0f, 2.0f, 3.0f)),
                             mlVector3D(1.0f, 2.0f, 3.0f), 0.0f));
  // Pins the size of the object, so a field that makes it larger fails here.
  EXPECT_EQ(sizeof(mlTransform), 80u);
}

TEST(MathsTransform, WhichChangesMakeTheMatrixStale) {
  mlTransform t;
  t.SetTranslation(mlVector3D(5.0f, 6.0f, 7.0f));
  EXPECT_TRUE(t.IsMatrixValid());  // the translation row is the stored translation
  EXPECT_TRUE(ts::VectorNear(t.GetMatrix().row3, mlVector3D(5.0f, 6.0f, 7.0f), 0.0f));

  // The function pointers take lambdas, which works only while these capture nothing. Each change
  // runs on a new transform whose matrix is valid, so a stale flag can come only from that change.
  struct Change {
    const char* what;
    void (*apply)(mlTransform&);
  };
  // ApplyTranslation clears the flag although SetTranslation does not, and a copy starts out stale
  // instead of inheriting a valid matrix.
  const Change changes[] = {
      {"SetRotation", [](mlTransform& x) { x.SetRotation(mlQuaternion(mlAxis::Z, 1.0f)); }},
      {"SetScale", [](mlTransform& x) { x.SetScale(2.0f); }},
      {"ApplyRotation", [](mlTransform& x) { x.ApplyRotation(mlQuaternion(mlAxis::X, 1.0f)); }},
      {"ApplyScale", [](mlTransform& x) { x.ApplyScale(3.0f); }},
      {"ApplyTranslation", [](mlTransform& x) { x.ApplyTranslation(mlVectorX); }},
      {"Invert", [](mlTransform& x) { x.Invert(); }},
      {"copy", [](mlTransform& x) { x = mlTransform(x); }},
  };
  for (const Change& change : changes) {
    mlTransform u;
    ASSERT_TRUE(u.IsMatrixValid());
    change.apply(u);
    EXPECT_FALSE(u.IsMatrixValid()) << change.what;
    // Called for its side effect: it rebuilds the matrix and sets the flag. The result is not
    // needed here.
    u.GetMatrix();
    EXPECT_TRUE(u.IsMatrixValid()) << change.what;
  }
}

TEST(MathsTransform, MatrixAgreesWithThePointPath) {
  ts::MathsRandom random(61);
  for (int i = 0; i < 200; ++i) {
    const mlTransform t = random.Transform(50.0f, 0.25f, 4.0f);
    const mlVector3D p = random.Vector(10.0f);
    ASSERT_TRUE(ts::VectorNear(t.GetMatrix().TransformPoint(p), t.TransformPoint(p), 1e-3f));
    ASSERT_TRUE(ts::VectorNear(t.GetMatrix().TransformVector(p), t.TransformVector(p), 1e-3f));
    // The flag and the scale in the spare lanes survive the rebuild.
    ASSERT_TRUE(t.IsMatrixValid());
  }
  // Shows the order of the parts: +X is scaled to (2, 0, 0), turned to (0, 2, 0) and then moved by
  // (1, 2, 3) to (1, 4, 3). Translating before scaling would give a different point.
  const mlTransform t(mlQuaternion(mlAxis::Z, 0.5f * ts::kPi), mlVector3D(1.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_TRUE(ts::VectorNear(t.TransformPoint(mlVectorX), mlVector3D(1.0f, 4.0f, 3.0f), 5e-3f));
}

TEST(MathsTransform, InvertWithScaleTwo) {
  // The rotation is normalised first because the inverse relies on a unit quaternion; the error of
  // the fast sine and cosine would otherwise use up the tolerance of 1e-4 at these distances.
  const mlTransform t(Unit(mlQuaternion(mlVector3D(0.0f, 0.6f, 0.8f), 1.1f)), mlVector3D(3.0f, -4.0f, 5.0f), 2.0f);
  mlTransform inverse = t;
  inverse.Invert();
  EXPECT_EQ(inverse.GetScale(), 0.5f);
  ts::MathsRandom random(67);
  // Both orders are tried, since an inverse with a wrong translation could not undo the transform
  // from either side.
  for (int i = 0; i < 50; ++i) {
    const mlVector3D p = random.Vector(20.0f);
    ASSERT_TRUE(ts::VectorNear(inverse.TransformPoint(t.TransformPoint(p)), p, 1e-4f));
    ASSERT_TRUE(ts::VectorNear(t.TransformPoint(inverse.TransformPoint(p)), p, 1e-4f));
  }
}

TEST(MathsTransform, InversePathsUndoThePoint) {
  ts::MathsRandom random(71);
  for (int i = 0; i < 300; ++i) {
    mlTransform t = random.Transform(100.0f, 0.1f, 10.0f);
    // Every third case has a negative scale, which mirrors points through the origin. The inverse
    // must divide by the signed scale, not by its size.
    if (i % 3 == 0) {
      t.SetScale(-t.GetScale());  // any non-zero scale
    }
    const mlVector3D p = random.Vector(30.0f);
    // The allowance grows with the scale because scaled points are larger and so are their
    // rounding errors. At a scale of 10 it is 1e-3 * 301, about 0.3.
    const float tolerance = 1e-3f * (1.0f + 30.0f * std::fabs(t.GetScale()));
    ASSERT_TRUE(ts::VectorNear(t.TransformPointInverse(t.TransformPoint(p)), p, tolerance)) << i;
    ASSERT_TRUE(ts::VectorNear(t.TransformPoint(t.TransformPointInverse(p)), p, tolerance)) << i;
    ASSERT_TRUE(ts::VectorNear(t.TransformVectorInverse(t.TransformVector(p)), p, tolerance)) << i;
  }
}

TEST(MathsTransform, CombineIsChildThenParent) {
  ts::MathsRandom random(73);
  for (int i = 0; i < 300; ++i) {
    const mlTransform child = random.Transform(20.0f, 0.5f, 2.0f);
    const mlTransform parent = random.Transform(20.0f, 0.5f, 2.0f);
    mlTransform combined;
    // The arguments are the result, then the child, then the parent. A point goes through the
    // child first and its result through the parent.
    mlCombineTransform(combined, child, parent);
    const mlVector3D p = random.Vector(5.0f);
    ASSERT_TRUE(ts::VectorNear(combined.TransformPoint(p), parent.TransformPoint(child.TransformPoint(p)), 1e-3f));
    EXPECT_FALSE(combined.IsMatrixValid());

    mlTransform backOut;
    // Removes the parent from the combined transform again, which should leave the child. Points
    // are compared instead of fields, so the check covers rotation, translation and scale
    // together.
    mlCombineTransformInverse(backOut, combined, parent);
    ASSERT_TRUE(ts::VectorNear(backOut.TransformPoint(p), child.TransformPoint(p), 1e-3f)) << i;
  }
}

TEST(MathsTransform, CombineMayWriteOverEitherOperand) {
  const mlTransform a(mlQuaternion(mlAxis::X, 0.4f), mlVector3D(1.0f, 2.0f, 3.0f), 1.5f);
  const mlTransform b(mlQuaternion(mlAxis::Z, -1.3f), mlVector3D(-4.0f, 0.5f, 2.0f), 0.75f);
  mlTransform separate;
  mlCombineTransform(separate, a, b);

  // When the result is also an operand, writing one part too early would spoil the calculation of
  // the next, as the new translation needs the parent's old rotation and scale. The tolerance of 0
  // demands the same numbers as with separate objects.
  mlTransform overA = a;
  mlCombineTransform(overA, overA, b);
  mlTransform overB = b;
  mlCombineTransform(overB, a, overB);
  const mlTransform* results[] = {&overA, &overB};
  for (const mlTransform* r : results) {
    EXPECT_TRUE(ts::SameRotation(r->GetRotation(), separate.GetRotation(), 0.0f));
    EXPECT_TRUE(ts::VectorNear(r->GetTranslation(), separate.GetTranslation(), 0.0f));
    EXPECT_EQ(r->GetScale(), separate.GetScale());
  }

  // The strictest overlap: the same object is child, parent and result.
  mlTransform self = a;
  self.TransformSelf(self);
  mlTransform expected;
  mlCombineTransform(expected, a, a);
  EXPECT_TRUE(ts::VectorNear(self.GetTranslation(), expected.GetTranslation(), 0.0f));
}

TEST(MathsTransform, SetMatrixTakesTheFirstRowsLengthAsScale) {
  const mlQuaternion q = Unit(mlQuaternion(mlVector3D(0.48f, 0.6f, 0.64f), 0.9f));
  mlMatrix3x4 m(q);
  // The rows get different lengths to show which one counts. The scale becomes 2, from row0, and
  // the rotation must still equal q, so the lengths of the other rows must not leak into it.
  m.row0 *= 2.0f;
  m.row1 *= 3.0f;
  m.row2 *= 4.0f;
  m.SetTranslation(mlVector3D(7.0f, 8.0f, 9.0f));
  mlTransform t;
  t.SetMatrix(m);
  EXPECT_FLOAT_EQ(t.GetScale(), 2.0f);
  EXPECT_FALSE(t.IsMatrixValid());
  EXPECT_TRUE(ts::SameRotation(t.GetRotation(), q, 1e-5f));
  EXPECT_TRUE(ts::VectorNear(t.GetTranslation(), mlVector3D(7.0f, 8.0f, 9.0f), 0.0f));

  // Its own matrix back in gives the same transform.
  const mlTransform original(q, mlVector3D(1.0f, 1.0f, 1.0f), 0.5f);
  mlTransform copy;
  copy.SetMatrix(original.GetMatrix());
  EXPECT_FLOAT_EQ(copy.GetScale(), 0.5f);
  EXPECT_TRUE(ts::SameRotation(copy.GetRotation(), q, 1e-5f));
}

TEST(MathsTransform, BatchPointsUseTheMatrix) {
  mlTransform t(Unit(mlQuaternion(mlAxis::Y, 0.3f)), mlVector3D(1.0f, -1.0f, 2.0f), 1.25f);
  mlVector3D points[5] = {mlVectorX, mlVectorY, mlVectorZ, mlVector3DOne, mlVector3DZero};
  mlVector3D expected[5];
  // The expected points are computed before the batch call because that call writes its output
  // over its input array.
  for (int i = 0; i < 5; ++i) {
    expected[i] = t.TransformPoint(points[i]);
  }
  t.TransformPoints(points, points, 5);
  // The batch goes through the cached matrix, so it must be valid once the call returns.
  EXPECT_TRUE(t.IsMatrixValid());
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(ts::VectorNear(points[i], expected[i], 1e-5f)) << i;
  }
}

TEST(MathsTransform, ApplyAndInterpolate) {
  mlTransform t(mlQuaternion(mlAxis::X, 0.5f * ts::kPi), mlVector3DZero, 1.0f);
  // The applied rotation turns after the old one: Y goes to Z under X, then Z stays under Z.
  t.ApplyRotation(mlQuaternion(mlAxis::Z, 0.5f * ts::kPi));
  EXPECT_TRUE(ts::VectorNear(t.TransformVector(mlVectorY), mlVectorZ, 2e-3f));
  // Scales multiply, 3 * 2 = 6, and translations add. The added offset is neither rotated nor
  // scaled by the transform: two steps of (1, 2, 3) give (2, 4, 6) although the scale is already
  // 6.
  t.ApplyScale(3.0f);
  t.ApplyScale(2.0f);
  EXPECT_EQ(t.GetScale(), 6.0f);
  t.ApplyTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
  t.ApplyTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(ts::VectorNear(t.GetTranslation(), mlVector3D(2.0f, 4.0f, 6.0f), 0.0f));

  const mlTransform a(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
  const mlTransform b(mlQuaternion(mlAxis::Z, 1.0f), mlVector3D(10.0f, 0.0f, 0.0f), 3.0f);
  mlTransform middle;
  // Each part is interpolated separately: the scale goes halfway from 1 to 3, the translation
  // halfway to 10, and the rotation to 0.5 rad. The rotation has the looser tolerance because its
  // interpolation is approximate.
  middle.Interpolate(0.5f, a, b);
  EXPECT_FALSE(middle.IsMatrixValid());
  EXPECT_FLOAT_EQ(middle.GetScale(), 2.0f);
  EXPECT_TRUE(ts::VectorNear(middle.GetTranslation(), mlVector3D(5.0f, 0.0f, 0.0f), 0.0f));
  EXPECT_TRUE(ts::SameRotation(middle.GetRotation(), mlQuaternion(mlAxis::Z, 0.5f), 1e-2f));
}

}  // namespace
