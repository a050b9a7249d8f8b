// The actor of the boss Galeth. Least form: the grunt's body, its own shared data.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorBossGaleth : public gmActorGruntForm {
 public:
  gmActorBossGaleth() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  // Least form: the change of form is recorded, not played.
  void StartTransformToVehicle(bool fromJump) override;
  void StartTransformToRobot(bool fromJump) override;

  // Least form: the flight is recorded and its flag set, nothing flies; the flag stays set.
  void FlyToPosition(const mlVector3D& destination, bool hoverOnArrival, bool avoidTerrain);
  bool IsFlying() const { return m_flying; }
  const mlVector3D& GetFlightDestination() const { return m_flightDestination; }
  bool GetHoverOnArrival() const { return m_hoverOnArrival; }
  bool GetAvoidTerrain() const { return m_avoidTerrain; }

 private:
  static gmActorTypeStaticData* s_staticData;
  bool m_flying = false;
  bool m_hoverOnArrival = false;
  bool m_avoidTerrain = false;
  mlVector3D m_flightDestination = mlVector3DZero;
};
