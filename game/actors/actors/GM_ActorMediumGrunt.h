// The actor of the medium clone soldier (also the grenade soldier's). Least form: its own model
// ("AnimProto_MediumGrunt", the grunt's joints and moves with a helmet, a pack and a shield plate; the grunt's
// body where the level has not that model), its own shared data, and the riot shield: in a level that needs
// the grenade soldier ("gmActorGrenadeGrunt" in its animation data), a creature that carries a shield starts
// with the type's "ShieldHealth" (100 without one) times the health multiplier, any other with none; a
// standing shield tilts when hit, regrows at the type's "ShieldRegenerationRate" and breaks, for the rest of
// this use of the body, once its health is gone. It walks along paths as the light soldier does, and its attack
// command 1 is a looping attack with the body's gun, the energy blast "LaserMG". A creature that carries
// grenades in such a level throws them through its grenade command ("wave" as the throw, with a mixer): a
// ballistic weapon of the "GrenadeMG" grenades on the grunt's muzzle.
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
  // Null unless the creature carries grenades in a level that needs the grenade soldier (or without a mixer).
  gmCommandBase* GetGrenadeCommand() override;
  gmCommandBase* GetMoveCommand() override;
  // The looping attack at 1, the grunt's gun at any other index.
  gmCommandBase* GetAttackCommand(int index) override;
  gmAttackLooping* GetLoopingAttack() const { return m_loop; }
  static const utSteeringPath_StaticData& GetWalkTuning();

  // The riot shield's tilt when struck below its centre (or at it), and how fast the tilt returns to 0.
  static constexpr float c_wobble = 0.5f;
  static constexpr float c_wobbleDecay = 2.0f;
  // Only where the level needs the grenade soldier's animations do medium soldiers carry the shield.
  static constexpr const char* c_shieldVariantActor = "gmActorGrenadeGrunt";

  float GetRiotShieldHealth() const { return m_riotShieldHealth; }
  float GetRiotShieldMaxHealth() const { return m_riotShieldMaxHealth; }
  // Radians: -0.5 just after a hit above the shield's centre, +0.5 after one at or below it.
  float GetRiotShieldWobble() const { return m_wobble; }
  // The shield stands from initialisation while it has health, until it breaks; a broken shield comes back
  // only when the body is initialised again.
  bool IsRiotShieldStanding() const { return m_shieldStanding; }
  int GetRiotShieldBreaks() const { return m_shieldBreaks; }
  static bool IsShieldVariant() { return s_shieldVariant; }
  // Never below 0; `hit` (may be null) is where the shield was struck.
  void SetRiotShieldHealth(float health, mlVector3D* hit);
  // Runs the body, then the standing shield: a shield without health breaks (the debug line
  // "gmActorMediumGrunt.shield <id> breaks at (x, y)"), any other regrows at the type's rate up to its maximum
  // and its wobble settles.
  void Update(float dt) override;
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
  void UpdateRiotShield(float dt);

  static gmActorTypeStaticData* s_staticData;
  static bool s_shieldVariant;
  float m_riotShieldHealth = 0.0f;
  float m_riotShieldMaxHealth = 0.0f;
  float m_wobble = 0.0f;
  bool m_shieldStanding = false;
  int m_shieldBreaks = 0;
  bool m_hasGrenades = false;
  gmThrowGrenadeCommand* m_grenade = nullptr;
  gmMoveBiped* m_walk = nullptr;
  gmAttackLooping* m_loop = nullptr;
  gmActorWeaponBallistic* m_grenadeWeapon = nullptr;
};
