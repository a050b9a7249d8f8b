// The scene node of the home world's level that carries the places the final boss attacks: level files name
// its class, the scene node factory makes it by that name, and its block holds the locations.
#pragma once
#include "game/world/GM_FerronisDevouraxLocation.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gmFerronisDevouraxLocationManager : public gxSceneNode {
 public:
  static const char* const c_className;

  // Registers the class with the scene node factory under its class name.
  static void RegisterClass();

  // Block "FerronisDevouraxLocationManager" (version 0, "LocationCount\t", each location's position and
  // orientation), then the scene node's data.
  void SerialiseData(pkSerialiser& s) override;

  int GetLocationCount() const { return static_cast<int>(m_locations.size()); }
  // An index outside the count is fatal.
  const gmFerronisDevouraxLocation& GetLocation(int index) const;
  std::vector<gmFerronisDevouraxLocation>& GetLocations() { return m_locations; }

 private:
  std::vector<gmFerronisDevouraxLocation> m_locations;
};
