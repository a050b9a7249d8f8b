// A circle of the level's ground with its own weather setting ("WeatherRegion" of the level's weather
// database), and one entry of the list the weather blends each frame: a setting, its weight and its
// prevailing wind direction (degrees).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

struct gmWeatherSettings;

struct gmWeatherRegion {
  // Only x and y are used.
  mlVector3D centre = mlVector3D(0.0f, 0.0f, 0.0f);
  float innerRadius = 100.0f;
  float falloffDistance = 100.0f;
  float prevailingWindDirection = 0.0f;
  qorString settingName;
  const gmWeatherSettings* setting = nullptr;
};

struct gmWeatherRegionBlend {
  const gmWeatherSettings* setting = nullptr;
  float weight = 0.0f;
  float prevailingWindDirection = 0.0f;
};
