// The actor of the artillery soldier. Least form: the grunt's body (its gun standing in for the mortar), its
// own shared data; it can start a salvo while no salvo of its attack command runs (a mortar as that command
// decides its own barrels once started). It keeps its creature's "WeaponError" (50 without one): the spread
// of its mortar shots.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorArtilleryGuy : public gmActorGruntForm {
 public:
  static constexpr float c_defaultWeaponError = 50.0f;

  gmActorArtilleryGuy() : gmActorGruntForm(s_staticData) {}

  bool CanStartAttack();
  float GetWeaponError() const { return m_weaponError; }

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;

 private:
  static gmActorTypeStaticData* s_staticData;
  float m_weaponError = c_defaultWeaponError;
};
