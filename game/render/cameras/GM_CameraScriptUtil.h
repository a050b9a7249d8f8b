// What the camera scripts share: where view 0's camera stands, the player robot behind a creature, the
// robot's character tuning, the game's world time scale, the robot's ragdoll centre and the planet clamp.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;
class gmMetaGameHeliantStaticData;
class gmMorphonCreature;

class gmCameraScriptUtil {
 public:
  // The player-robot creature-type bit.
  static constexpr unsigned long long c_playerRobotType = 0x2;
  // On a planet the camera stays this far from the world's origin.
  static constexpr float c_planetRadius = 12400.0f;

  // View 0's camera world position; zero without views or without a transform.
  static mlVector3D View0CameraPosition();
  // The creature as a player robot: null for any other creature, or none.
  static gmMorphonCreature* AsRobot(gmCreatureBase* creature);
  // The robot's character record; the construction defaults without the meta game's data.
  static const gmMetaGameHeliantStaticData& CharacterOf(const gmMorphonCreature& robot);
  // The factor the game scales the world's time step by; 1 without a game.
  static float WorldTimeScale();
  // The mean of the ragdoll's hips, spine and head, plus half the up vector.
  static mlVector3D RagdollCentre(const gmMorphonCreature& robot);
  // A position closer than the planet's radius to the origin moves out to it along its own direction.
  static void PlanetClamp(mlVector3D& position);
  // Turns by `angle` radians about Z and about Y.
  static mlQuaternion RotationZ(float angle);
  static mlQuaternion RotationY(float angle);
  // 3t² − 2t³.
  static float SmoothStep(float t) { return 3.0f * t * t - 2.0f * t * t * t; }
};
