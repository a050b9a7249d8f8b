// Moves a body along a path result as a simple vehicle: a position, a heading about Z, a speed, and limits on
// acceleration, turn rate and turn acceleration. It passes the path's portals one after another, aiming
// through each at the waypoint behind it; other creatures, the player and trees push it aside; it turns more
// freely near its destination, slows down while it gives way or scrapes a sector wall, and never leaves its
// sector except through the next portal. Movement commands embed one and apply its position, heading and
// speed to their actor each frame.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmCreatureAI;
class gmPathfindPortalBase;
class gmPathfindSector;
class utPathResult;

// The tuning of one kind of movement, shared by every steering path of that kind (not owned by them).
class utSteeringPath_StaticData {
 public:
  // The creature types that push by default: every AI type.
  static constexpr std::uint64_t c_defaultAvoidTypes = 0x79D0FFC00ull;
  // The avoidance mask that stands for "nobody pushes".
  static constexpr std::uint64_t c_avoidNobody = 1ull;
  static constexpr std::uint64_t c_playerType = 2ull;

  float maxSpeed = 1.0f;
  float maxAcceleration = 15.0f;
  float maxTurnRate = 3.4028235e37f;
  float maxTurnAcceleration = 3.4028235e37f;
  float forceLookAhead = 3.5f;
  float slowFraction = 0.2f;
  float influenceRadius = 6.0f;
  float velocityLookAheadTime = 0.0f;
  bool avoidTrees = true;
  bool limitSpeedByTurningCircle = false;
  std::uint64_t avoidCreatureTypes = c_defaultAvoidTypes;
  bool optimalPath = false;
  float arriveRadius = -1.0f;

  // A new record with these values, the rest as above; the caller owns it.
  static utSteeringPath_StaticData* New(float speed, float acceleration, float turnRate, float turnAcceleration,
                                        float lookAhead, float slow, float radius, float velocityLookAhead);
};

class utSteeringPath {
 public:
  static constexpr int c_forceSlots = 5;
  // Updates of sliding along walls after which avoidance is switched off.
  static constexpr int c_boundaryFramesLimit = 90;
  static constexpr float c_unlimited = 3.4028235e37f;
  static constexpr float c_playerRadius = 1.5f;
  static constexpr float c_treeQueryExtra = 5.0f;
  static constexpr float c_minDt = 0.0001f;
  // The doubling of the turn rate while the destination lies inside a turning circle stops here.
  static constexpr int c_maxTurnRateDoublings = 64;
  static constexpr std::uint64_t c_jetBikeType = 0x400000000ull;

  struct Force {
    mlVector3D obstaclePosition = mlVector3DZero;
    mlVector3D force = mlVector3DZero;
    float clearance = 0.0f;
    bool used = false;
  };

  explicit utSteeringPath(const utSteeringPath_StaticData* staticData);

  void Initialise(utPathResult* path, const mlVector3D& destinationOffset, float speedScale, bool reverse);
  void Update(float dt);
  void Synch();
  void SynchOrientation();

  mlVector3D CurrentWaypoint() const { return target; }
  mlVector3D GetForwardVector() const;
  float DistanceToDestinationSquared() const;
  float StoppingDistanceSquared() const;
  float GetTimeToStop() const;
  bool DestinationReachable(float turnRate) const;
  static float GetMaxTurningCircleRadius(const mlVector3D& position, const mlVector3D& side, const mlVector3D& forward,
                                         const gmPathfindSector* sector, const mlVector3D& target, float maxRadius,
                                         const gmPathfindPortalBase* ignoredPortal);
  float SlowForSectorBoundaryTurnLimitation(float speed) const;
  float CalculateForce(const mlVector3D& probe, mlVector3D& direction, bool& yieldingOut);
  float AddForce(const mlVector3D& from, const mlVector3D& obstacle, float radius, float scale);
  void SetupNextWaypoint();
  void UpdateForces();
  void UpdateOrientation(float dt);
  void UpdateSpeed(float dt);
  void UpdatePosition(float dt);
  void Render() const {}

  const utSteeringPath_StaticData* GetStaticData() const { return staticData; }
  utPathResult* GetPathResult() const { return pathResult; }
  const gmCreatureAI* GetCreature() const;
  mlVector3D GetDestination() const;

  // Read directly by the owning command.
  const utSteeringPath_StaticData* staticData;
  utPathResult* pathResult = nullptr;
  float maxAccelerationNow = 0.0f;
  float maxJerk = c_unlimited;
  float speed = 0.0f;
  float acceleration = 0.0f;
  float jerk = 0.0f;
  mlVector3D forceDirection = mlVector3DZero;
  float forceWeight = 0.0f;
  bool yielding = false;
  bool hitBoundary = false;
  bool stopRequested = false;
  gmPathfindSector* currentSector = nullptr;
  bool arrived = false;
  int boundaryFrames = 0;
  Force forces[c_forceSlots];
  mlVector3D target = mlVector3DZero;
  gmPathfindPortalBase* nextPortal = nullptr;
  mlVector3D gateStart = mlVector3DZero;
  mlVector3D gateEnd = mlVector3DZero;
  mlVector3D portalStart = mlVector3DZero;
  mlVector3D portalEnd = mlVector3DZero;
  mlVector3D beyondPortal = mlVector3DZero;
  float turnRateLimit = 0.0f;
  float turnAccelerationLimit = 0.0f;
  float heading = 0.0f;
  float angularVelocity = 0.0f;
  float angularAcceleration = 0.0f;
  bool reverse = false;
  float arrivalFactor = 1.0f;
  float speedScale = 1.0f;
  mlVector3D position = mlVector3DZero;

 private:
  // The point of the gate nearest the line from the body to what lies beyond the portal.
  void AimThroughGate();
  void PassPortal();
  float CreatureYaw() const;
};

// How hard another member of the same squad pushes: a quarter when both face the same way, full when they
// face each other; 1.0 for creatures not in one squad.
float ScaleForceForSquad(const gmCreatureAI* self, const gmCreatureAI* other);
