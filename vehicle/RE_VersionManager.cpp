/*
 * Cuts the physics version out of the banner text; the latest manager constructed registers itself
 * and caches the number once parsed.
 */
#include "vehicle/RE_VersionManager.h"

#include <cstdlib>
#include <cstring>

const char* const reVersionManager::rePhysicsVersion =
    "RezodiRuvodiRozariz $Revision: 63 $ $Date: 6/10/03 5:37p $ RETAIL";

reVersionManager* reVersionManager::s_instance = nullptr;

reVersionManager::reVersionManager() : m_version(0) {
  s_instance = this;
}

reVersionManager::~reVersionManager() {
  // A manager constructed later may hold the slot and must stay registered.
  if (s_instance == this) s_instance = nullptr;
}

int reVersionManager::ParseVersionNumber(const char* banner) {
  char buffer[128];
  std::strncpy(buffer, banner, sizeof buffer - 1);
  // strncpy writes no terminator when the banner has 127 characters or more.
  buffer[sizeof buffer - 1] = 0;
  char* first = std::strchr(buffer, ' ');
  if (first == nullptr) return 0;
  char* second = std::strchr(first + 1, ' ');
  if (second == nullptr) return 0;
  char* number = second + 1;
  // With the banner above, "63 $ $Date: ..." is cut to "63".
  if (char* third = std::strchr(number, ' ')) *third = 0;
  return std::atoi(number);
}

int reVersionManager::GetPhysicsVersionNumber() {
  // Zero means not yet parsed, so a banner giving 0 is parsed on every call.
  if (m_version == 0) m_version = ParseVersionNumber(rePhysicsVersion);
  return m_version;
}

int reVersionManager::CurrentVersionNumber() {
  return s_instance != nullptr ? s_instance->GetPhysicsVersionNumber() : ParseVersionNumber(rePhysicsVersion);
}
