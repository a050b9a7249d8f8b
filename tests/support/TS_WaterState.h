// The water's and the ocean's settings back at their program-start values, the random numbers seeded again,
// for the tests that build, switch or randomise the sea. Header-only.
#pragma once
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "graphics/effects/GX_WaterEffectSkyPlane.h"

// Assigns each global by hand, so a setting that a test changes and this list lacks carries over
// into the next test. It only stores values and neither builds nor redraws a sea, so call it
// before the code that reads them.
inline void tsResetWaterState() {
  // Replacing the generator object restarts its sequence from the seed, so the numbers a test
  // draws don't depend on how many were drawn before it.
  g_waterRandomGenerator = mlRandomGeneratorRange(1733);
  g_waterCurrentTimeStep = -1.0f;
  g_updateLightingArray = true;
  g_waterUpdateBoundingBox = true;
  g_detailTexturePixelArray = nullptr;
  g_detailTexturePixelArray2 = nullptr;
  g_waterWind = mlVector2D(16.0f, 16.0f);
  g_testWave = std::complex<float>(-30.0f, 0.0f);
  g_testWaveX = 33;
  g_testWaveY = 34;
  g_waterSizeZ = 0.008f;
  g_waterChoppyness = 0.08f;
  g_waterPatternOffsetX = 0;
  g_waterPatternOffsetY = 0;
  g_waterTextureBrightness = 0.62f;
  g_waterColorSaturation = 0.375f;
  g_waterAlphaMin = 0.0f;
  g_waterAlphaMax = 1.0f;
  g_oceanPixelBlendAlphaThreshold = 128;

  g_waterBackgroundColor = 0xFF405078;
  g_waterBackgroundColorDeep = 0xFF206040;
  g_waterRingBackgroundEnabled = true;
  g_oceanCallUpdateFunction = true;

  g_waterPosition = mlVector3D(70.0f, 0.0f, 0.0f);
  g_waterAngle = 40.0f;
  g_waterScale = 3.5f;
  g_oceanHack_isLevelAircraftCarrier = false;
  g_oceanAlphaFadeShaderBlock = 0;
  g_oceanRenderEnabled = true;
  g_waterRandomise = 12;
  g_waterTransparencyEnabled = true;
  // Both distances go back together; resetting one alone would leave the grid with a pair of
  // values it doesn't start with.
  g_waterGridDrawDistance = 4;
  g_waterGridDrawDistanceX = 4;
  g_waterDrawDistance = 700.0f;
  g_waterMostDetailedLODToUse = 1;
  g_clipWaterAlways = false;
  g_waterEnableAlphaFade = false;
  g_waterBackgroundEnabled = true;
  g_waterNewBackground = true;
}
