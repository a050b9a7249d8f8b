/*
 * Checks how models read their data block, in binary and in the other form. Each case fills a
 * CollModelData, writes it with ModelThenNext and reads it into a live model with
 * ReadModelThenNext, using the same form flag for both. What the block leaves out or a version
 * rules out must not disturb the model, and values that cannot be used end the program.
 */
#include "collision/PL_CollisionModel.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelBoxAA.h"
#include "collision/PL_CollisionModelSphere.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "tests/support/TS_CollModelRead.h"
#include "tests/support/TS_CollisionData.h"
#include "tests/support/TS_Maths.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using ts::ModelThenNext;
using ts::ReadModelThenNext;

class CollModelFile : public ::testing::TestWithParam<bool> {};

// The stored bounding radius disagrees with the radii and the box was turned: both come from the corners.
TEST_P(CollModelFile, BoxIsRebuiltFromItsCorners) {
  ts::CollModelData data;
  data.centre[0] = 1.0f;
  data.centre[1] = 2.0f;
  data.centre[2] = 3.0f;
  data.radius = 99.0f;
  data.rebound = 0.7f;
  data.friction = 0.3f;
  data.radii[0] = 0.5f;
  data.radii[1] = 1.0f;
  data.radii[2] = 2.0f;
  plCollisionModelBox box;
  // Starts the box with swapped axes, so the identity axes expected below can come from the
  // reading alone.
  box.SetAxes(mlMatrix3x3(mlVectorY, mlVectorZ, mlVectorX));  // turned before reading
  ReadModelThenNext(ModelThenNext(GetParam(), data), GetParam(), box);
  EXPECT_TRUE(ts::VectorNear(box.GetCenter(), mlVector3D(1.0f, 2.0f, 3.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(box.GetRadii(), mlVector3D(0.5f, 1.0f, 2.0f), 0.0f));
  EXPECT_TRUE(ts::VectorNear(box.GetooRadii(), mlVector3D(2.0f, 1.0f, 0.5f), 0.0f));
  // The length of (0.5, 1, 2) is about 2.291, far from the stored 99.
  EXPECT_FLOAT_EQ(box.GetRadius(), box.GetRadii().Magnitude());
  EXPECT_TRUE(ts::VectorNear(box.GetAxisI(), mlVectorX, 0.0f));
  EXPECT_TRUE(ts::VectorNear(box.GetAxisJ(), mlVectorY, 0.0f));
  EXPECT_TRUE(ts::VectorNear(box.GetAxisK(), mlVectorZ, 0.0f));
}

TEST_P(CollModelFile, SphereTakesCentreAndRadius) {
  ts::CollModelData data;
  // Leaves out the box radii, so the sphere's size comes from the bounding radius.
  data.hasRadii = false;
  data.centre[2] = -4.5f;
  data.radius = 0.25f;
  plCollisionModelSphere sphere;
  ReadModelThenNext(ModelThenNext(GetParam(), data), GetParam(), sphere);
  EXPECT_EQ(sphere.GetType(), 0);
  EXPECT_TRUE(ts::VectorNear(sphere.GetCenter(), mlVector3D(0.0f, 0.0f, -4.5f), 0.0f));
  EXPECT_EQ(sphere.GetRadius(), 0.25f);
}

TEST_P(CollModelFile, OtherVersionsAreSkippedAndTheModelKeepsItsData) {
  ts::CollModelData data;
  data.version = 2;
  data.centre[0] = 7.0f;
  data.radii[0] = 3.0f;
  plCollisionModelBoxAA box;
  // Radii unlike the 3 in the block, so a partly read block would show.
  box.SetRadii(mlVector3D(0.5f, 0.5f, 0.5f));
  ReadModelThenNext(ModelThenNext(GetParam(), data), GetParam(), box);
  EXPECT_TRUE(ts::VectorNear(box.GetCenter(), mlVector3DZero, 0.0f));
  EXPECT_TRUE(ts::VectorNear(box.GetRadii(), mlVector3D(0.5f, 0.5f, 0.5f), 0.0f));
}

// Bool() runs each case twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(BothForms, CollModelFile, ::testing::Bool());

TEST(CollModelFileDeathTest, UnusableDataIsFatal) {
  ts::CollModelData flat;
  flat.radii[2] = 0.0f;  // its reciprocal would be infinite
  // EXPECT_EXIT runs the statement in a child process, so the test survives the exit. The pattern
  // also checks that the message names the model class and an offset.
  EXPECT_EXIT(
      {
        plCollisionModelBox box;
        ReadModelThenNext(ModelThenNext(true, flat), true, box);
      },
      ::testing::ExitedWithCode(1), "plCollisionModelBox: .* offset [0-9]+: radius not above 0");
  // Everything but one centre coordinate is left usable. The message starts with the base class,
  // where the centre is checked, not with the sphere.
  ts::CollModelData lost;
  lost.hasRadii = false;
  lost.centre[1] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EXIT(
      {
        plCollisionModelSphere sphere;
        ReadModelThenNext(ModelThenNext(true, lost), true, sphere);
      },
      ::testing::ExitedWithCode(1), "plCollisionModel: .*centre not finite");
}

}  // namespace
