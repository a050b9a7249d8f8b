/*
 * Clears the option tables and refills them with defaults, carrying three settings across the
 * reset.
 */
#include "game/flow/GM_OptionsData.h"

gmOptionsData::gmOptionsData() : bools{}, ints{}, floats{} {}

void gmOptionsData::ResetToDefaults(gmOptions::DefaultsSource source) {
  // Saved first and written back last, because the source may overwrite the whole object.
  const int controllerConfiguration = ints[gmOptions::NameInt_ControllerConfiguration];
  const float screenX = floats[gmOptions::NameFloat_ScreenOffsetX];
  const float screenY = floats[gmOptions::NameFloat_ScreenOffsetY];
  // Set before the source runs, so the source can override it.
  bools[gmOptions::NameBool_LookSpring] = true;
  if (source) source(*this);
  ints[gmOptions::NameInt_ControllerConfiguration] = controllerConfiguration;
  floats[gmOptions::NameFloat_ScreenOffsetX] = screenX;
  floats[gmOptions::NameFloat_ScreenOffsetY] = screenY;
}
