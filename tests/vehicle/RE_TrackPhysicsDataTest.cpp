/*
 * Reads the track's surface records from text, writes them back and checks the lookups made with
 * surface bits. A surface value is a set of bits that can select several records: grips are
 * multiplied, viscosities and bumps are added. The road record overrides other kinds and is also
 * used for rock and wood. The text has to hold its keys in a fixed order, so a load that succeeds
 * also shows that every expected key was there.
 */
#include "vehicle/RE_TrackPhysicsData.h"

#include "files/PK_Serialiser.h"
#include "tests/support/TS_VehicleFiles.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

namespace {

class TrackPhysicsData : public ::testing::Test {
 protected:
  // The file is needed only during the load, so its root ends with this call. A failed assertion
  // leaves this helper but not the test that called it.
  void Load(const std::string& text) {
    tsTempDataRoot root;
    root.Write("physics/trackPhysicsData.txt", text);
    ASSERT_TRUE(track.Load("trackPhysicsData.txt"));
  }
  std::string sample = ts::SamplePhysicsFile("trackPhysicsData.txt");
  // Made anew for each test, so records changed in one test do not reach another.
  reTrackPhysicsData track;
};

TEST_F(TrackPhysicsData, SampleFileFillsEverySurfaceRecord) {
  Load(sample);
  EXPECT_EQ(track.version, 63);
  using T = reTrackPhysicsData;
  EXPECT_FLOAT_EQ(track.records[T::Surface_Grass].bump, 0.05f);
  EXPECT_FLOAT_EQ(track.records[T::Surface_Dirt].height, -0.01f);
  EXPECT_FLOAT_EQ(track.records[T::Surface_Water].viscosity, 0.6f);
  EXPECT_FLOAT_EQ(track.records[T::Surface_Water].wear, 0.3f);
  // Written and read again: the same lines.
  tsWritingSerialiser writer(false);
  track.Serialise(writer);
  reTrackPhysicsData again;
  {
    tsTempDataRoot root;
    // The written bytes go through the normal loader, which stops at the first key out of place,
    // so this load also checks the order and names of the written lines.
    root.Write("physics/again.txt", writer.Bytes());
    ASSERT_TRUE(again.Load("again.txt"));
  }
  for (int s = 0; s < T::Surface_Count; ++s) {
    EXPECT_EQ(again.records[s].grip, track.records[s].grip);
    EXPECT_EQ(again.records[s].wear, track.records[s].wear);
  }
}

TEST_F(TrackPhysicsData, LookupsCombineTheSelectedSurfaces) {
  Load(sample);
  using T = reTrackPhysicsData;
  const T::Record& grass = track.records[T::Surface_Grass];
  const T::Record& sand = track.records[T::Surface_Sand];
  const T::Record& road = track.records[T::Surface_Road];
  const T::Record& water = track.records[T::Surface_Water];
  const T::Record& none = track.records[T::Surface_None];
  struct Case {
    gmSurfaceType surface;
    float grip, viscosity, height;
  };
  // Without any bits the none record answers. Several water bits select the water record once, so
  // its grip is not multiplied by itself. Glass picks no record and leaves the starting values: 1
  // for the grip product, 0 for the viscosity sum.
  const Case cases[] = {
      {0, none.grip, none.viscosity, none.height},
      {T::kGrass | T::kSand, grass.grip * sand.grip, grass.viscosity + sand.viscosity, 0.02f},
      {T::kRoad | T::kGrass, road.grip, road.viscosity, road.height},
      {T::kRock | T::kSand, road.grip, road.viscosity, road.height},
      {T::kWater | T::kWaterNoRipples, water.grip, water.viscosity, water.height},
      {T::kOceanFloor | T::kRiverBed | T::kWater, water.grip, water.viscosity, water.height},
      {1u << 1, 1.0f, 0.0f, 0.0f},  // glass selects nothing
      // The dirt height is below 0: never returned for a combined set.
      {T::kDirt, track.records[T::Surface_Dirt].grip, track.records[T::Surface_Dirt].viscosity, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    EXPECT_FLOAT_EQ(track.SurfaceTypeGrip(c.surface), c.grip);
    EXPECT_FLOAT_EQ(track.SurfaceTypeViscosity(c.surface), c.viscosity);
    EXPECT_FLOAT_EQ(track.SurfaceTypeHeightTrue(c.surface), c.height);
  }
  // None and road give their own (negative) heights.
  track.records[T::Surface_Road].height = -0.2f;
  // Wood uses the road record, whose height is returned as it stands, even below 0.
  EXPECT_FLOAT_EQ(track.SurfaceTypeHeightTrue(T::kWood), -0.2f);
}

TEST_F(TrackPhysicsData, BumpPattern) {
  Load(sample);
  using T = reTrackPhysicsData;
  // Grass bump 0.05 at the origin: u = v = t = 0.05, 0.05 x 2.9 x 0.0025.
  EXPECT_NEAR(track.SurfaceTypeBump(T::kGrass, mlVector3D(0.0f, 0.0f, 7.0f)), 0.0003625f, 1e-8f);
  // Off the origin the pattern varies but stays within 0..b.
  float lowest = 1.0f, highest = 0.0f;
  // About 35 points along a slanted line, so both coordinates change from sample to sample.
  for (float x = -3.0f; x < 3.0f; x += 0.173f) {
    const float bump = track.SurfaceTypeBump(T::kGrass, mlVector3D(x, 0.31f * x + 0.2f, 0.0f));
    lowest = std::min(lowest, bump);
    highest = std::max(highest, bump);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 0.05f + 1e-6f);
  // A spread of more than a fifth of the grass bump rules out a constant result.
  EXPECT_GT(highest - lowest, 0.01f);
  // Road and none: the record's bump as it stands; no bump when the sum is not above 0.
  track.records[T::Surface_Road].bump = 0.4f;
  // Road overrides grass here too, and its 0.4 comes back without the pattern although the point
  // is off the origin.
  EXPECT_FLOAT_EQ(track.SurfaceTypeBump(T::kRoad | T::kGrass, mlVector3D(1.3f, 2.0f, 0.0f)), 0.4f);
  track.records[T::Surface_Snow].bump = -0.5f;
  EXPECT_EQ(track.SurfaceTypeBump(T::kSnow, mlVector3D(0.3f, 0.0f, 0.0f)), 0.0f);
}

TEST_F(TrackPhysicsData, ShiftedOrMissingLinesStop) {
  // The number of lines stays the same, but a snow key now stands where the sand key is due. The
  // reader does not search for keys, so it stops at that line and names the key it wanted.
  const std::string swapped = ts::ReplaceLine(sample, "surfaceTypeSandBump", "surfaceTypeSnowBump 0.02");
  EXPECT_EXIT(Load(swapped), ::testing::ExitedWithCode(1),
              "physics.trackPhysicsData.txt at offset [0-9]+: line 19: key \"surfaceTypeSandBump\" expected");
  // The reader must stop at the missing key and not carry on with an unset wear value.
  const std::string missing = ts::ReplaceLine(sample, "surfaceTypeWaterWear", "");
  EXPECT_EXIT(Load(missing), ::testing::ExitedWithCode(1), "key \"surfaceTypeWaterWear\" expected, \"\" found");
  // An empty data root, so the file is certain to be absent.
  tsTempDataRoot root;
  EXPECT_EXIT(track.Load("absent.txt"), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
