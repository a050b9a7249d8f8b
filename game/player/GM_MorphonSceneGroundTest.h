// The player robot's ground test against the level's static collision scene (the scene kinds the height
// queries test), with the geometry the robot's probes never stand on left out: a sphere of radius 0.5 swept
// from start to end, or a line. Contacts on moving-platform materials name what was hit.
#pragma once
#include "game/player/GM_MorphonData.h"

class gmMorphonSceneGroundTest {
 public:
  // The geometry ignore bits the probes use in place of the scene's own.
  static constexpr int c_ignoreMask = 0xC0440;
  static constexpr float c_sphereRadius = 0.5f;
  // Materials of moving platforms.
  static constexpr unsigned int c_movingSurface = 0x08000000u;
  // The collision manager's objects the probes meet, and the material types that make one a creature's.
  static constexpr int c_objectTypes = 0x0D011018;
  static constexpr int c_creatureTypesA = 0x30000;
  static constexpr int c_creatureTypesB = 0x18;
  static constexpr int c_snapshotTriangles = 256;
  static constexpr int c_snapshotModels = 16;

  static bool Test(const mlVector3D& start, const mlVector3D& end, bool swept,
                   gmMorphonDataGroundTestResult& contact);
};
