// The actor of the medium clone soldier (also the grenade soldier's). Least form: its own model
// ("AnimProto_MediumGrunt", the grunt's joints and moves with a helmet, a pack and a shield plate; the grunt's
// body where the level has not that model), its own shared data, and the riot shield's health: at
// initialisation the type's "ShieldHealth" (100 without one) times the health multiplier for a creature that
// carries a shield, else 0. It walks along paths as the light soldier does, and its attack command 1 is a
// looping attack with the body's gun, the energy blast "LaserMG". A creature that carries grenades throws them
// through its grenade command ("wave" as the throw, with a mixer): a ballistic weapon of the "GrenadeMG"
// grenades on the grunt's muzzle.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorWeaponBallistic;
class gmAttackLooping;
class gmMoveBiped;
class gmThrowGrenadeCommand;
class utSteeringPath_StaticData;

class gmActorMediumGrunt : public gmActorGruntForm {
 public:
  static constexpr float c_defaultShieldHealth = 100.0f;

  static constexpr const char* c_ownPrototypeName = "AnimProto_MediumGrunt";
  static constexpr const char* c_ownSourceSetName = "AnimSourceSet_MediumGrunt";
  static constexpr const char* c_ownMixerSourceSet = "MediumGrunt";
  // The throw's release instant in "wave".
  static constexpr float c_throwReleaseTime = 0.4f;
  // The walk: 2 units a second, turning at up to 2 turns a second; the looping attack's release in "wave".
  static constexpr float c_walkSpeed = 2.0f;
  static constexpr float c_walkTurnRate = 12.0f;
  static constexpr float c_loopReleaseTime = 0.3f;

  gmActorMediumGrunt() : gmActorGruntForm(s_staticData) {}
  ~gmActorMediumGrunt() override;

  void Startup() override;
  // Null unless the creature carries grenades (or without a mixer).
  gmCommandBase* GetGrenadeCommand() override;
  gmCommandBase* GetMoveCommand() override;
  // The looping attack at 1, the grunt's gun at any other index.
  gmCommandBase* GetAttackCommand(int index) override;
  gmAttackLooping* GetLoopingAttack() const { return m_loop; }
  static const utSteeringPath_StaticData& GetWalkTuning();

  float GetRiotShieldHealth() const { return m_riotShieldHealth; }
  // Never below 0; `hit` (may be null) is where the shield was struck.
  void SetRiotShieldHealth(float health, mlVector3D* hit);
  // Where the shield plate (the figure's "Shield" node) stands in the world; the actor's own place on a figure
  // without one.
  mlVector3D GetRiotShieldPosition() const;
  static constexpr const char* c_shieldNodeName = "Shield";

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

 private:
  static gmActorTypeStaticData* s_staticData;
  float m_riotShieldHealth = 0.0f;
  bool m_hasGrenades = false;
  gmThrowGrenadeCommand* m_grenade = nullptr;
  gmMoveBiped* m_walk = nullptr;
  gmAttackLooping* m_loop = nullptr;
  gmActorWeaponBallistic* m_grenadeWeapon = nullptr;
};
