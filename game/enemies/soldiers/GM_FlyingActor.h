// The base of the flying enemy bodies: the operations through which the flying goals and actions reach a
// flyer's flying commands (fly-to-position by index, launch, land, the strafe towards a point, aircraft flight
// by index, formation) and its thrusters, which the flying commands drive. The base has none of these commands
// (each answers null) and no thrusters.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorSimple.h"

class gmFlyingActor : public gmActorSimple {
 public:
  explicit gmFlyingActor(const gmActorSimpleStaticData* staticData);
  ~gmFlyingActor() override;

  // Null for an index outside the actor's set.
  virtual gmCommandBase* GetFlyingCommand(int index);
  virtual gmCommandBase* GetLaunchCommand();
  virtual gmCommandBase* GetLandCommand();
  virtual gmCommandBase* GetFlyingCommandStrafeTo(const mlVector3D& point);
  virtual gmCommandBase* GetFlyAircraftCommand(int index);
  virtual void StopAllFlyAircraftCommands();
  virtual gmCommandBase* GetFlyFormationCommand();
  virtual void ActivateThrusters(const mlVector3D& direction);
  virtual void UpdateThrusters(const mlVector3D& direction);
  virtual void DeactivateThrusters();
};
