// The actor of the boss Skyrend. Least form: the grunt's body, its own shared data.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorBossSkyrend : public gmActorGruntForm {
 public:
  gmActorBossSkyrend() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  // Least form: the change of form is recorded, not played.
  void StartTransformToVehicle(bool fromJump) override;
  void StartTransformToRobot(bool fromJump) override;

  // Least form: the flight path is recorded and its path marked active, nothing flies; it stays active.
  void FlyToPosition(const mlVector3D& destination, bool stopAtEnd);
  bool IsPathActive() const { return m_pathActive; }
  const mlVector3D& GetFlightDestination() const { return m_flightDestination; }
  bool GetStopAtEnd() const { return m_stopAtEnd; }

 private:
  static gmActorTypeStaticData* s_staticData;
  bool m_pathActive = false;
  bool m_stopAtEnd = false;
  mlVector3D m_flightDestination = mlVector3DZero;
};
