// The game's set-up of the collision library for a level: its pools, gravity and passes, the level's
// collision scene manager, the hit locations and the 64 collision materials; each frame the collision step;
// and two small queries, the creature that owns an entity and the ground plane under a point.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"

class plCollisionEntity;

class gmCollisionManager {
 public:
  static constexpr int c_maxEntities = 1000;
  static constexpr int c_maxPairs = 1700;
  static constexpr int c_maxEvents = 1000;
  static constexpr int c_maxMaterials = 80;
  static constexpr int c_pairPassCount = 2;
  static constexpr int c_maxSceneFacesPassCount = 4;
  // Gravity in units a second squared; z is up, so it pulls along -z.
  static constexpr float c_gravity = 29.4f;
  // Material type bits of creatures: enemies and enemy soldiers on foot.
  static constexpr int c_creatureTypeBits = 0x8 | 0x10;

  // Fatal when already started.
  static void Startup();
  // Fatal when not started.
  static void Shutdown();
  static bool IsStartedUp() { return m_hasBeenStartedUp; }
  // The trees' collision, the collision nodes' placing, then the collision step.
  static void Update(float dt);

  // The entity's creature (its user data) when its material is a creature's; null otherwise.
  static void* GetCreature(const plCollisionEntity* entity);
  // The ground under the point: `position` the point lowered onto it, `plane` its normal and offset
  // (normal . position), and its surface type. With no ground under the point: the point itself, an
  // upward plane through it and surface type 0.
  static void CalculateGroundPlaneAndPosition(const mlVector3D& point, mlVector3D& position, mlVector4D& plane,
                                              void* context, unsigned int* surfaceType);

 private:
  static char* s_instance;
  static bool m_hasBeenStartedUp;
};
