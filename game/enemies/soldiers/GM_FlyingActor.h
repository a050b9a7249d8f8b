// The base of the flying enemy bodies: the operations through which the flying goals and actions reach a
// flyer's flying commands (by index, launch, land, a strafe towards a point, aircraft flight, formation) and
// its thrusters. The base has none of these commands and no thrusters.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorSimple.h"

class gmFlyingActor : public gmActorSimple {
 public:
  explicit gmFlyingActor(const gmActorSimpleStaticData* staticData);
  ~gmFlyingActor() override;

  // `index` from 0 to 9; the callers keep it in range.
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

  bool GetFlag() const { return m_flag; }

 private:
  bool m_flag = false;
};
