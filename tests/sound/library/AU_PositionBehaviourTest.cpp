/*
 * Checks which point a sound is heard from, given a listener, for a sphere, a spread channel, a
 * polyline and a box. Table rows go through At, which sets the listener's orientation, then its
 * position, then reads the result. PointBehaviour is the fixed centre that the sphere and the
 * spread wrap, and its counter shows when a calculation runs. Expected points are worked out by
 * hand and compared within a tolerance.
 */
#include "sound/library/AU_PositionBehaviour.h"

#include "foundation/maths/ML_Transform.h"
#include "sound/library/AU_BoxPositionBehaviour.h"
#include "sound/library/AU_SpherePositionBehaviour.h"
#include "sound/library/AU_SplinePositionBehaviour.h"
#include "sound/library/AU_SpreadPositionBehaviour.h"
#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fixed point, counting its calculations.
class PointBehaviour : public auPositionBehaviour {
 public:
  explicit PointBehaviour(const mlVector3D& point) : m_point(point) {}
  mlVector3D CalculatePosition() const override {
    ++calculations;
    return m_point;
  }
  // Mutable because CalculatePosition is const and still has to count its runs.
  mutable int calculations = 0;

 private:
  mlVector3D m_point;
};

// Sets both parts of the reference before reading, so no row is answered with a listener left from
// the row before. The position comes last because, in on-change mode, it is the position that
// triggers the calculation.
mlVector3D At(auPositionBehaviour& behaviour, const mlVector3D& listener) {
  behaviour.SetReferenceOrientation(mlVectorX, mlVectorZ);
  behaviour.SetReferencePosition(listener);
  return behaviour.GetPosition();
}

TEST(PositionBehaviour, OnDemandCalculatesAtEachReadAndOnChangeAtEachReference) {
  PointBehaviour point(mlVector3D(1.0f, 2.0f, 3.0f));
  point.SetReferencePosition(mlVector3DZero);
  // On demand is the mode a new behaviour starts in: setting a reference costs nothing, and the
  // two reads below cost one calculation each.
  EXPECT_EQ(point.calculations, 0);
  point.GetPosition();
  point.GetPosition();
  EXPECT_EQ(point.calculations, 2);

  PointBehaviour cached(mlVector3D(1.0f, 2.0f, 3.0f));
  cached.SetCalculationMode(auPositionBehaviour::CalculationMode_OnReferenceChange);
  EXPECT_TRUE(ts::VectorNear(cached.GetPosition(), mlVector3DZero, 0.0f)) << "nothing cached yet";
  cached.SetReferencePosition(mlVector3DZero);
  cached.SetReferenceOrientation(mlVectorX, mlVectorZ);
  EXPECT_EQ(cached.calculations, 1) << "an orientation alone does not recalculate";
  EXPECT_TRUE(ts::VectorNear(cached.GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f), 0.0f));
  // The read above was served from the cache; a calculation on reading would have made this 2.
  EXPECT_EQ(cached.calculations, 1);
}

TEST(PositionBehaviour, SphereGivesTheListenerInsideAndTheSurfaceOutside) {
  PointBehaviour centre(mlVector3D(10.0f, 0.0f, 0.0f));
  auSpherePositionBehaviour sphere(&centre, 3.0f);
  // The first listener is about 1.41 from the centre, inside radius 3, and gets its own position
  // back. The second is 10 away along X, so the near surface lies at 10 - 3 = 7. The third is 20
  // away along Z, which gives z = 3.
  const struct {
    mlVector3D listener;
    mlVector3D heard;
  } cases[] = {
      {mlVector3D(11.0f, 1.0f, 0.0f), mlVector3D(11.0f, 1.0f, 0.0f)},
      {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(7.0f, 0.0f, 0.0f)},
      {mlVector3D(10.0f, 0.0f, 20.0f), mlVector3D(10.0f, 0.0f, 3.0f)},
  };
  for (const auto& c : cases) EXPECT_TRUE(ts::VectorNear(At(sphere, c.listener), c.heard, 0.0001f));
  EXPECT_TRUE(ts::VectorNear(centre.GetReferencePosition(), mlVector3D(10.0f, 0.0f, 20.0f), 0.0f))
      << "the reference reaches the inner behaviour";
  // With radius 0 and the listener on the centre the distance is 0, so there is no direction to
  // normalise.
  auSpherePositionBehaviour point(&centre, 0.0f);
  EXPECT_TRUE(ts::VectorNear(At(point, mlVector3D(10.0f, 0.0f, 0.0f)), mlVector3D(10.0f, 0.0f, 0.0f), 0.0f))
      << "no direction to the centre: the centre";
}

TEST(PositionBehaviour, SpreadMovesTheChannelsToTheListenersSides) {
  PointBehaviour centre(mlVector3D(5.0f, 0.0f, 0.0f));
  // With X ahead and Z up, left is +Y, so a spread of 2 puts the left channel at y = 2 and the
  // right one at y = -2.
  const struct {
    auSpreadChannel channel;
    mlVector3D heard;
  } cases[] = {{auSpreadChannel_Left, mlVector3D(5.0f, 2.0f, 0.0f)},
               {auSpreadChannel_Right, mlVector3D(5.0f, -2.0f, 0.0f)},
               {auSpreadChannel_Centre, mlVector3D(5.0f, 0.0f, 0.0f)}};
  for (const auto& c : cases) {
    auSpreadPositionBehaviour spread(&centre, 2.0f, c.channel);
    EXPECT_TRUE(ts::VectorNear(At(spread, mlVector3DZero), c.heard, 0.0001f)) << c.channel;
  }
}

TEST(PositionBehaviour, SplineGivesTheNearestPointOfItsPolyline) {
  auSplinePositionBehaviour spline;
  EXPECT_TRUE(ts::VectorNear(At(spline, mlVector3D(3.0f, 3.0f, 3.0f)), mlVector3DZero, 0.0f)) << "no points";
  spline.SetControlPointArray({mlVector3D(1.0f, 2.0f, 3.0f)});
  for (const mlVector3D& listener : {mlVector3DZero, mlVector3D(50.0f, -4.0f, 9.0f)})
    EXPECT_TRUE(ts::VectorNear(At(spline, listener), mlVector3D(1.0f, 2.0f, 3.0f), 0.0f)) << "one point";
  spline.SetControlPointArray(
      {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f), mlVector3D(10.0f, 10.0f, 0.0f)});
  // The line is an L with its corner at (10, 0, 0). The second listener is 4 from the second leg
  // but about 7.2 from the first, so the second leg wins. The last two lie beyond the ends and get
  // the end points, not a point on the extended line.
  const struct {
    mlVector3D listener;
    mlVector3D heard;
  } cases[] = {
      {mlVector3D(4.0f, 5.0f, 0.0f), mlVector3D(4.0f, 0.0f, 0.0f)},
      {mlVector3D(14.0f, 6.0f, 0.0f), mlVector3D(10.0f, 6.0f, 0.0f)},
      {mlVector3D(-3.0f, -3.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)},
      {mlVector3D(20.0f, 30.0f, 0.0f), mlVector3D(10.0f, 10.0f, 0.0f)},
  };
  for (const auto& c : cases) EXPECT_TRUE(ts::VectorNear(At(spline, c.listener), c.heard, 0.0001f));
}

TEST(PositionBehaviour, BoxGivesItsNearestPointOrTheListenerInside) {
  // After the quarter turn the half extents 2, 1, 1 span x 9..11, y -2..2 and z -1..1. Clamping
  // (0, 0, 5) to those ranges gives (9, 0, 1).
  const mlTransform placement(mlQuaternion(mlVectorZ, 1.5707964f), mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);
  auBoxPositionBehaviour box(placement, mlVector3D(2.0f, 1.0f, 1.0f));
  const struct {
    mlVector3D listener;
    mlVector3D heard;
  } cases[] = {
      {mlVector3D(10.5f, 1.5f, 0.0f), mlVector3D(10.5f, 1.5f, 0.0f)},  // inside (the long axis now runs along Y)
      {mlVector3D(10.0f, 9.0f, 0.0f), mlVector3D(10.0f, 2.0f, 0.0f)},
      {mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(9.0f, 0.0f, 1.0f)},
  };
  for (const auto& c : cases) EXPECT_TRUE(ts::VectorNear(At(box, c.listener), c.heard, 0.001f));
}

}  // namespace
