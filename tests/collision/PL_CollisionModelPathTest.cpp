/*
 * Checks how a path keeps two placed copies of a source model, the start (T0) and the end (T1) of
 * a movement. Each SetCurrentTransform hands the old end on as the new start and places the end
 * afresh from the source. The path keeps the source's address, so the tests declare the sources
 * before the path and they outlive it.
 */
#include "collision/PL_CollisionModelPath.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

namespace {

mlMatrix3x4 At(float x, float y, float z) {
  mlMatrix3x4 m = mlMatrix3x4Identity;
  m.SetTranslation(mlVector3D(x, y, z));
  return m;
}

TEST(CollisionModelPath, StartsWithBothCopiesWhereTheSourceStands) {
  const plCollisionModelSphere source(mlVector3D(1.0f, 2.0f, 3.0f), 0.5f);
  plCollisionModelPath path(&source);
  // Before any step both copies stand at the source's own position, so the movement has no length.
  for (const plCollisionModel* copy : {path.GetModelT0(), path.GetModelT1()}) {
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->GetType(), 0);
    EXPECT_TRUE(ts::VectorNear(copy->GetCenter(), source.GetCenter(), 0.0f));
    EXPECT_EQ(copy->GetRadius(), 0.5f);
  }
}

TEST(CollisionModelPath, EachStepTurnsTheEndIntoTheStart) {
  const plCollisionModelSphere source(mlVector3DZero, 1.0f);
  plCollisionModelPath path;
  path.SetSourceModel(&source);
  path.SetCurrentTransform(At(1, 0, 0), 1.0f);  // A
  path.SetCurrentTransform(At(2, 0, 0), 2.0f);  // B
  EXPECT_EQ(path.GetModelT0()->GetCenter().x, 1.0f);
  EXPECT_EQ(path.GetModelT1()->GetCenter().x, 2.0f);
  EXPECT_EQ(path.GetModelT1()->GetRadius(), 2.0f);
  // Transforms are absolute, not added up: the end lands at x = 3, not at 1 + 2 + 3, and the scale
  // 2 of step B survives in the start alone.
  path.SetCurrentTransform(At(3, 0, 0), 1.0f);  // C
  EXPECT_EQ(path.GetModelT0()->GetCenter().x, 2.0f);
  EXPECT_EQ(path.GetModelT0()->GetRadius(), 2.0f);
  EXPECT_EQ(path.GetModelT1()->GetCenter().x, 3.0f);
}

TEST(CollisionModelPath, TranslatingTheEndLeavesTheStartAndBecomesTheNextStart) {
  const plCollisionModelSphere source(mlVector3DZero, 1.0f);
  plCollisionModelPath path(&source);
  path.SetCurrentTransform(At(1, 0, 0), 1.0f);
  // Moves the end without a step, so the start stays at the source's position. The next step must
  // take over the shifted end (1, 5, 0), not the place last set by the transform.
  path.TranslateModelT1(mlVector3D(0.0f, 5.0f, 0.0f));
  EXPECT_TRUE(ts::VectorNear(path.GetModelT0()->GetCenter(), mlVector3DZero, 0.0f));
  EXPECT_TRUE(ts::VectorNear(path.GetModelT1()->GetCenter(), mlVector3D(1.0f, 5.0f, 0.0f), 0.0f));
  path.SetCurrentTransform(At(2, 0, 0), 1.0f);
  EXPECT_TRUE(ts::VectorNear(path.GetModelT0()->GetCenter(), mlVector3D(1.0f, 5.0f, 0.0f), 0.0f));
}

TEST(CollisionModelPath, ASourceOfTheSameTypeKeepsTheCopiesAnotherReplacesThem) {
  const plCollisionModelSphere first(mlVector3DZero, 1.0f);
  const plCollisionModelSphere second(mlVector3D(4.0f, 0.0f, 0.0f), 2.0f);
  const plCollisionModelBox box(mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1));
  plCollisionModelPath path(&first);
  path.SetCurrentTransform(At(9, 9, 9), 1.0f);
  const plCollisionModel* t0 = path.GetModelT0();
  const plCollisionModel* t1 = path.GetModelT1();
  // The copies are reused for a source of the same type, so pointers to them stay good, but both
  // are placed anew: the end leaves (9, 9, 9).
  path.Initialise(&second);
  EXPECT_EQ(path.GetSourceModel(), &second);
  EXPECT_EQ(path.GetModelT0(), t0);
  EXPECT_EQ(path.GetModelT1(), t1);
  EXPECT_TRUE(ts::VectorNear(path.GetModelT0()->GetCenter(), mlVector3D(4.0f, 0.0f, 0.0f), 0.0f));
  EXPECT_EQ(path.GetModelT1()->GetRadius(), 2.0f);
  // A different type needs new copies, so t0 and t1 are not used after this.
  path.SetSourceModel(&box);
  EXPECT_EQ(path.GetModelT0()->GetType(), plCollisionModel::kTypeBox);
  EXPECT_EQ(path.GetModelT1()->GetType(), plCollisionModel::kTypeBox);
  EXPECT_NE(path.GetModelT0(), path.GetModelT1());
}

}  // namespace
