#include "vehicle/RE_GlobalSettings.h"

namespace {

// Built on first use: the string must not be allocated before the heap exists.
reGlobalSettings& Settings() {
  static reGlobalSettings settings;
  return settings;
}

}  // namespace

reGlobalSettings::reGlobalSettings() : m_wheelStateMode(2), m_physicsDirectory("physics\\") {}

reGlobalSettings* reGlobalSettings::GetInstance() {
  return &Settings();
}
