/*
 * Checks how the broadcast standard, rates, display modes and picture offset follow from two
 * switches, PAL60 and half frame rate. The switches belong to utLocalisation as a whole and not to
 * an object, so the fixture clears them before and after each of its tests and pairs Startup with
 * Shutdown. One table runs through the four combinations of the switches. The other tests look at
 * the state after Startup, at the calls that name a standard, and at the exact value of the PAL60
 * rate.
 */
#include "foundation/util/UT_Localisation.h"

#include "graphics/device/GX_DisplayMode.h"

#include <gtest/gtest.h>

namespace {

// Started as the program starts (PAL territory), with both switches off.
class LocalisationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utLocalisation::Startup();
    utLocalisation::SetPAL60Mode(false);
    utLocalisation::SetHalfFrameRate(false);
  }
  void TearDown() override {
    utLocalisation::SetPAL60Mode(false);
    utLocalisation::SetHalfFrameRate(false);
    utLocalisation::Shutdown();
  }
};

TEST_F(LocalisationTest, StartsAsPalWithTheLaunchersAspect) {
  EXPECT_EQ(utLocalisation::GetRegion(), 1);
  EXPECT_EQ(utLocalisation::GetBroadcastStandard(), utLocalisation::BroadcastStandard_PAL);
  EXPECT_EQ(utLocalisation::GetDefaultAspect(), 0);
  EXPECT_TRUE(utLocalisation::NeedToShowFrequencySelectScreen());
}

// One setting of the switches with its expected answers. The time step is the inverse of the frame
// rate, not of the display rate: at half rate on PAL it is 1 / 25 = 0.04.
struct RateCase {
  bool pal60;
  bool halfRate;
  utLocalisation::BroadcastStandard standard;
  float displayRate;
  float frameRate;
  float timeStep;
  int glintorMode;
  int uiMode;
  float offsetX;
  float offsetY;
};

// Half rate halves the frame rate and leaves the display rate, modes and offset alone. PAL60 turns
// the standard to NTSC, and with it both modes and the offset, which drops from (12, 58) to zero.
TEST_F(LocalisationTest, RatesModesAndOffsetFollowTheSwitches) {
  const RateCase cases[] = {
      {false, false, utLocalisation::BroadcastStandard_PAL, 50.0f, 50.0f, 0.02f, gxPS2DisplayMode_512x448_PAL,
       gxPS2DisplayMode_640x480_PAL, 12.0f, 58.0f},
      {false, true, utLocalisation::BroadcastStandard_PAL, 50.0f, 25.0f, 0.04f, gxPS2DisplayMode_512x448_PAL,
       gxPS2DisplayMode_640x480_PAL, 12.0f, 58.0f},
      {true, false, utLocalisation::BroadcastStandard_NTSC, 59.94f, 59.94f, 1.0f / 59.94f,
       gxPS2DisplayMode_512x448_NTSC, gxPS2DisplayMode_640x480_NTSC, 0.0f, 0.0f},
      {true, true, utLocalisation::BroadcastStandard_NTSC, 59.94f, 29.97f, 2.0f / 59.94f, gxPS2DisplayMode_512x448_NTSC,
       gxPS2DisplayMode_640x480_NTSC, 0.0f, 0.0f},
  };
  for (const RateCase& c : cases) {
    utLocalisation::SetPAL60Mode(c.pal60);
    utLocalisation::SetHalfFrameRate(c.halfRate);
    // The rows share the same expectations, so a failure names its row through this trace.
    SCOPED_TRACE(::testing::Message() << "pal60 " << c.pal60 << " half " << c.halfRate);
    EXPECT_EQ(utLocalisation::GetBroadcastStandard(), c.standard);
    EXPECT_FLOAT_EQ(utLocalisation::GetDisplayUpdateRate(), c.displayRate);
    EXPECT_FLOAT_EQ(utLocalisation::GetTargetFrameRate(), c.frameRate);
    EXPECT_FLOAT_EQ(utLocalisation::GetTimeStep(), c.timeStep);
    EXPECT_EQ(utLocalisation::GetGlintorDisplayMode(), c.glintorMode);
    EXPECT_EQ(utLocalisation::GetUIDisplayMode(), c.uiMode);
    const mlVector2D offset = utLocalisation::GetBroadcastDisplayOffset();
    EXPECT_FLOAT_EQ(offset.x, c.offsetX);
    EXPECT_FLOAT_EQ(offset.y, c.offsetY);
  }
}

// With PAL60 off the standard passed in decides. With it on, even a request for PAL gets the NTSC
// mode and an x offset of 0 instead of 12.
TEST_F(LocalisationTest, AskingForAStandardStillHonoursPal60) {
  EXPECT_EQ(utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_NTSC),
            gxPS2DisplayMode_512x448_NTSC);
  EXPECT_EQ(utLocalisation::GetUIDisplayMode(utLocalisation::BroadcastStandard_PAL), gxPS2DisplayMode_640x480_PAL);
  EXPECT_FLOAT_EQ(utLocalisation::GetBroadcastDisplayOffset(utLocalisation::BroadcastStandard_NTSC).y, 0.0f);
  utLocalisation::SetPAL60Mode(true);
  EXPECT_EQ(utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_PAL),
            gxPS2DisplayMode_512x448_NTSC);
  EXPECT_FLOAT_EQ(utLocalisation::GetBroadcastDisplayOffset(utLocalisation::BroadcastStandard_PAL).x, 0.0f);
}

// EXPECT_EQ compares exactly, where EXPECT_FLOAT_EQ in the table accepts a few neighbouring
// floats. This test stands outside the fixture, so it starts and shuts down by itself.
TEST(Localisation, FiftyNineNinetyFourIsTheNearestFloat) {
  utLocalisation::Startup();
  utLocalisation::SetPAL60Mode(true);
  EXPECT_EQ(utLocalisation::GetTargetFrameRate(), 59.9399986f);
  utLocalisation::SetPAL60Mode(false);
  utLocalisation::Shutdown();
}

}  // namespace
