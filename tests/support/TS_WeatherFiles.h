// The weather's files in a test's data root: the weather types dictionary of the disc's sources, a weather
// types database and the fallback level weather ("DefaultLocalWeather.tdb"), the disc's own unless given.
// Header-only.
#pragma once
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <string>

namespace ts {

inline void WriteWeatherFiles(const tsTempDataRoot& root, const std::string& types = SampleDataFile("WeatherManager.tdb"),
                              const std::string& fallback = SampleDataFile("DefaultLocalWeather.tdb")) {
  root.Write("WEATHERMANAGER.TMD", SampleDataFile("WeatherManager.tmd"));
  if (!types.empty()) root.Write("WEATHERMANAGER.TDB", types);
  if (!fallback.empty()) root.Write("DEFAULTLOCALWEATHER.TDB", fallback);
}

}  // namespace ts
