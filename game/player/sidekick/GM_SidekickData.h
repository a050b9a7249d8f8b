// The sidekick's movement record, shared by its actor and its states: the velocity it moves by (world units a
// second) with its direction, heading and speeds, the velocity the frame's post-update applies, and the still
// "NEUTRAL" whose percent is the clock its run follows.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class anAnimationActor;
class gmSidekickActor;
class gmSidekickCreature;
class hiActor;
class hiState;

struct gmSidekickData {
  static constexpr const char* c_neutralState = "NEUTRAL";
  static constexpr const char* c_rootInstrument = "GOD";
  // Below this on both horizontal axes the heading is kept.
  static constexpr float c_headingThreshold = 0.01f;

  // Stores the links, zeroes the velocities and makes the still "NEUTRAL" on the instrument actor (none
  // without one).
  gmSidekickData(gmSidekickActor* owner, hiActor* instruments, unsigned short id);
  gmSidekickData(const gmSidekickData&) = delete;
  gmSidekickData& operator=(const gmSidekickData&) = delete;

  void Init();
  // The velocity and what follows from it; the heading stays while the horizontal part is tiny.
  void SetVelocity(const mlVector3D& v);
  void FlattenVelocity();
  // The frame's velocity taken from the velocity.
  void Update(float dt);
  // Moves the actor by the frame's velocity, which is then used up.
  void PostUpdate(float dt);

  gmSidekickActor* actor = nullptr;
  gmSidekickCreature* creature = nullptr;
  anAnimationActor* model = nullptr;
  hiActor* instrumentActor = nullptr;
  hiState* neutralState = nullptr;
  unsigned short companionId = 0;
  mlVector3D velocity = mlVector3DZero;
  mlVector3D frameVelocity = mlVector3DZero;
  mlVector3D velocityDirection = mlVector3DZero;
  float heading = 0.0f;
  float speed = 0.0f;
  float horizontalSpeed = 0.0f;
  // The gravity the sidekick's jump and fall apply now, easing toward the fall's own; each sidekick's.
  float appliedGravity = -70.0f;
};
