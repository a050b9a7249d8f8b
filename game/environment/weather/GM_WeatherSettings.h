// One named weather setting of the weather types database: an entry of each table but the blur's (the level
// picks its blur itself). The fog type is kept and copied; nothing acts on it. The fog-sky flag drives the
// sky's fog.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/environment/weather/GM_WeatherTypes.h"

struct gmWeatherSettings {
  qorString name;
  gmFogType fogType = static_cast<gmFogType>(0);
  bool fogSky = false;
  gmLensFilterType lensFilterType = static_cast<gmLensFilterType>(0);
  gmSkyType skyType = static_cast<gmSkyType>(0);
  gmSnowType snowType = static_cast<gmSnowType>(0);
  gmMistType mistType = static_cast<gmMistType>(0);
  gmRainType rainType = static_cast<gmRainType>(0);
  gmGroundMistType groundMistType = static_cast<gmGroundMistType>(0);
  gmWindType windType = static_cast<gmWindType>(0);
};
