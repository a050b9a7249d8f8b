// Every point the player's robot could aim at, rebuilt each frame: each active creature's target points with
// their angle about the up axis from the robot's aim and from the camera, their elevation and the distance to
// the creature, sorted by the aim angle; and the picking questions the aiming asks of it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <vector>

class gmCreatureBase;

class gmMorphonTargetList {
 public:
  struct MorphonTarget {
    gmCreatureBase* creature = nullptr;
    int targetPositionIndex = 0;
    float aimAngle = 0.0f;
    float cameraAngle = 0.0f;
    float elevation = 0.0f;
    float distance = 0.0f;
    static bool Compare(const MorphonTarget& a, const MorphonTarget& b) { return a.aimAngle < b.aimAngle; }
  };
  // Creature type words that are never targets (an equality test on the whole word), and the drop ship the
  // aim-direction pick does not keep.
  static constexpr std::uint64_t c_typePlayer = 0x2;
  static constexpr std::uint64_t c_typeCompanion = 0x40000000;
  static constexpr std::uint64_t c_typeDropShip = 0x200000;
  static constexpr int c_reserved = 32;
  // The eye the points are seen from: this far above the player's position on a figure of the characters'
  // standard height (their tuning's default "Height", 5); a figure of another height has its eye at the same
  // fraction of its own height (see EyeHeight).
  static constexpr float c_eyeHeight = 4.0f;
  static constexpr float c_standardFigureHeight = 5.0f;
  static float EyeHeight(float figureHeight) { return c_eyeHeight * figureHeight / c_standardFigureHeight; }

  // Where the player stands and looks from.
  struct Viewer {
    const gmCreatureBase* player = nullptr;
    mlVector3D targetPoint = mlVector3DZero;  // the player's target position 0
    mlVector3D position = mlVector3DZero;     // the player creature's position
    float eyeHeight = c_eyeHeight;            // the eye above the position
    mlQuaternion aim = mlQuaternionIdentity;  // from the aim angles
    mlQuaternion camera = mlQuaternionIdentity;
    mlQuaternion frameRotation = mlQuaternionIdentity;
  };

  gmMorphonTargetList() { m_targets.reserve(c_reserved); }

  // The list afresh from `creatures` (the active ones, in the creature system's order); creatures farther
  // than `range` are left out with one distance test. The current target's distance is refreshed.
  void UpdateTargets(float range, const Viewer& viewer, const std::vector<gmCreatureBase*>& creatures);

  bool AvailableTarget(float range, float maxAngle, float maxElevation, bool useCamera) const;
  // The creature of the qualifying point closest to the aim line (the earlier one on a tie); null for none.
  gmCreatureBase* PickTarget(float range, float maxAngle, float maxElevation, bool useCamera) const;
  // The current target while it is in range (and no drop ship); else the creature best aligned with
  // `forward` from `origin`, better than `minCosine`; null for none.
  gmCreatureBase* PickTargetByAimDirection(float range, float minCosine, const mlVector3D& origin,
                                           const mlVector3D& forward) const;

  // The creature the player aims at now, and its distance (the list's, as UpdateTargets refreshes it).
  void SetCurrentTarget(gmCreatureBase* target);
  gmCreatureBase* GetCurrentTarget() const { return m_currentTarget; }
  float GetCurrentTargetDistance() const { return m_currentTargetDistance; }

  const std::vector<MorphonTarget>& GetTargets() const { return m_targets; }

 private:
  bool Qualifies(const MorphonTarget& target, float range, float maxAngle, float maxElevation, bool useCamera) const;
  float DistanceTo(const gmCreatureBase& creature) const;

  std::vector<MorphonTarget> m_targets;
  gmCreatureBase* m_currentTarget = nullptr;
  float m_currentTargetDistance = 0.0f;
  mlVector3D m_playerPoint = mlVector3DZero;
  float m_playerRadius = 0.0f;
};
