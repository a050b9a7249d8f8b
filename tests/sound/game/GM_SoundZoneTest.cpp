#include "foundation/maths/ML_Scalar.h"
#include "sound/game/GM_SoundZone_PS2.h"

#include <gtest/gtest.h>

namespace {

// A box 10 x 6 x 4 centred at (100, 50, 10), turned a quarter round the vertical axis: its X axis runs along
// world Y, so it spans x 97..103, y 45..55, z 8..12. The band is 1 unit thick.
gmSoundZone_PS2 TurnedBox() {
  gmSoundZone_PS2 zone;
  zone.Initialise(mlVector3D(100.0f, 50.0f, 10.0f), mlVector3D(5.0f, 3.0f, 2.0f), mlQuaternion(mlAxis::Z, mlHalfPi));
  zone.m_thresholdThickness = 1.0f;
  zone.m_zoneType = gmSoundZone_PS2::ZoneType_Occlusion;
  zone.m_occlusionMultiplier = 0.2f;
  return zone;
}

TEST(SoundZone, GeometryFollowsTheTurnedBox) {
  const gmSoundZone_PS2 zone = TurnedBox();
  EXPECT_FLOAT_EQ(zone.m_volume, 8.0f * 5.0f * 3.0f * 2.0f);
  EXPECT_FLOAT_EQ(zone.m_boundingRadiusSquared, 25.0f + 9.0f + 4.0f);
  struct Case {
    mlVector3D point;
    bool inside;
  };
  const Case cases[] = {
      {{100.0f, 50.0f, 10.0f}, true},  {{102.9f, 54.9f, 11.9f}, true},  {{97.1f, 45.1f, 8.1f}, true},
      {{104.0f, 50.0f, 10.0f}, false},  // inside the unturned box's x reach, outside the turned one
      {{100.0f, 55.5f, 10.0f}, false}, {{100.0f, 50.0f, 12.5f}, false}, {{100.0f, 50.0f, 7.5f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zone.IsInside(c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(SoundZone, ThresholdDepthCountsFromTheWallsAndTheTopButNotTheFloor) {
  const gmSoundZone_PS2 zone = TurnedBox();
  struct Case {
    mlVector3D point;
    float depth;
  };
  const Case cases[] = {
      {{102.5f, 50.0f, 10.0f}, 0.5f},    // half a band inside the east wall
      {{100.0f, 45.25f, 10.0f}, 0.25f},  // near the south wall
      {{100.0f, 50.0f, 11.75f}, 0.25f},  // near the top
      {{100.0f, 50.0f, 8.25f}, -1.0f},   // near the floor only: not in the band
      {{100.0f, 50.0f, 10.0f}, -1.0f},   // deep inside
      {{103.0f, 50.0f, 10.0f}, 0.0f},    // on the wall
      {{102.6f, 54.8f, 10.0f}, 0.2f},    // near two walls: the nearer counts
  };
  // The maths library's rotation rows are a little longer than 1.
  for (const Case& c : cases)
    EXPECT_NEAR(zone.HowFarInThreshold(c.point), c.depth, 0.01f) << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(SoundZone, OcclusionFadesThroughTheBandAndIsWholeWithoutOne) {
  gmSoundZone_PS2 zone = TurnedBox();
  EXPECT_FLOAT_EQ(zone.OcclusionFactor(-1.0f), 0.2f);
  EXPECT_FLOAT_EQ(zone.OcclusionFactor(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(zone.OcclusionFactor(0.5f), 0.6f);
  zone.m_thresholdThickness = 0.0f;
  for (const mlVector3D& point : {mlVector3D(102.9f, 50.0f, 10.0f), mlVector3D(100.0f, 50.0f, 10.0f)})
    EXPECT_FLOAT_EQ(zone.OcclusionFactor(zone.HowFarInThreshold(point)), 0.2f) << "thickness 0: the full multiplier";
  zone.m_zoneType = gmSoundZone_PS2::ZoneType_Reverb;
  EXPECT_FLOAT_EQ(zone.OcclusionFactor(-1.0f), 1.0f) << "a zone without the occlusion bit does not occlude";
}

}  // namespace
