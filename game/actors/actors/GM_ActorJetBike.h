// The body of the jet bike: a hovering vehicle with two seats (0 the driver's, 1 a passenger's) and twin
// forward guns, the model "AnimProto_JetBike" (its set "AnimSourceSet_JetBike": "IDLE", a hover that each
// bike starts at a time, speed and weight of its own, so that bikes placed together do not sway in step). It
// carries its riders' bodies in the seats, banks and tilts its hull's root ("DummyA") with its turn rate
// through a spring and with the ground, leaves four shadow spots along its length, and throws its enemy
// riders off with a blast when it is destroyed, which bursts it ("EXPLODE", the dismemberment "Jetbike").
// The player's robot may take it over (SetPlayerControlled): then the robot's ride drives it and the body's
// own banking and rider carrying stop.
//
// The seats and the guns sit in the frame of the "Body" node, which the type's start-up raises by 2.5 once
// per prototype. A level without the model gives a bare node: the body frame is then worked out the same
// way (the root's rotation, "Body" 2.094 behind the origin and 1.04 above it), so that the driver still sits
// `c_seatHeight` above the origin, where the robot's ride expects him; such a body has no guns to mount.
// Its box (3 long, 1 wide, 1 high, its origin at the middle of the box's bottom) is the hit location's shape
// and, while nobody from the player rides it, a collision entity (material "EnemyJetBike", its user value
// the creature) that follows the bike.
//
// Debug lines: "gmActorJetBike: gun <n> fires" at each shot a gun really fires; "gmActorJetBike: <id> at (x, y, z)
// heading <h> bank <b> riders <driver id> <passenger id>" each second the AI drives it (-1 for an empty seat);
// "gmActorJetBike: <id> throws rider <rider id> from seat <s>" as the blast of its destruction throws a rider off.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Spring.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimData.h"

#include <cstdint>
#include <memory>

class anAnimationActorNodeData;
class anAnimationPrototype;
class gmActorWeapon;
class gmDismemberSetup;
class gmHitLocationCollisionHelper;
class gmJetBikeMove;
class gmShadelingDeath;
class plCollisionEntity;
class plCollisionModelBox;
class plCollisionModelPath;
class utSteeringPath_StaticData;

// What every jet bike shares: the indices of its body and root nodes and of its hover's controller; -1 for
// what its model lacks.
class gmActorJetBikeStaticData : public gmActorTypeStaticData {
 public:
  using gmActorTypeStaticData::gmActorTypeStaticData;

  std::int16_t m_bodyNode = -1;
  std::int16_t m_rootNode = -1;
  std::int16_t m_idleController = -1;
};

class gmActorJetBike : public gmActorSimple {
 public:
  enum Weapon : int { Weapon_Left = 0, Weapon_Right = 1 };
  static constexpr const char* c_typeName = "gmActorJetBike";
  static constexpr const char* c_prototypeName = "AnimProto_JetBike";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_JetBike";
  static constexpr const char* c_mixerSourceSet = "JetBike";
  static constexpr const char* c_explosionSetupName = "Jetbike";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  static constexpr const char* c_bodyNodeName = "Body";
  static constexpr const char* c_rootNodeName = "DummyA";
  static constexpr int c_seats = 2;
  static constexpr float c_seatHeight = 1.2f;
  // The largest bank the turn rate asks for: 3 pi / 8.
  static constexpr float c_maxBank = 1.1780972f;
  static constexpr float c_bankPerTurnRate = 0.75f;
  static constexpr float c_bankStiffness = 60.0f;
  static constexpr float c_bankDampingRatio = 1.1f;
  static constexpr float c_rollPerBank = -0.666f;
  static constexpr float c_rootFollow = 0.1f;
  // How far a prototype's "Body" node is raised, once per prototype.
  static constexpr float c_bodyRise = 2.5f;
  // The blast that throws an enemy rider off the destroyed bike.
  static constexpr float c_throwDamage = 21.0f;
  static constexpr int c_throwHitType = 0x20;
  static constexpr int c_throwWeaponType = 2;
  static constexpr float c_throwImpulse = 4000.0f;
  static constexpr float c_throwImpulseRange = 1500.0f;
  static constexpr std::uint64_t c_enemyTypes = 0x79D0FFC00ull;
  // The guns: weapon type 38 ("MachineGunJetBike") on "Body", 7.5 ahead, 2.7 to either side, 0.8 up, each toed
  // in by a degree and tipped down by a quarter.
  static constexpr int c_gunWeaponType = 38;
  static constexpr float c_gunToeIn = 0.0174533f;
  static constexpr float c_gunTip = 0.0043633f;
  static const mlVector3D s_gunOffset[c_seats];
  // The four shadow spots: size and place along the bike.
  static constexpr int c_shadowSpots = 4;
  static constexpr float c_shadowSize[c_shadowSpots] = {4.0f, 2.0f, 2.0f, 2.0f};
  static constexpr float c_shadowAhead[c_shadowSpots] = {0.0f, 4.0f, 6.0f, 8.0f};
  // The seats in the body frame.
  static const mlVector3D s_seatPos[c_seats];
  enum Anim : int { Anim_Idle = 0, Anim_Count = 1 };
  static const gmAnimData c_animTable[Anim_Count];
  static constexpr int c_explosionSlot = 0;
  static constexpr float c_reportInterval = 1.0f;

  gmActorJetBike();
  ~gmActorJetBike() override;

  // Builds the type's shared data (over the raised prototype), the explosion and the steering record;
  // shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorJetBikeStaticData* GetStaticDataOfType() { return s_setupData; }
  static const utSteeringPath_StaticData* GetMoveSteering() { return s_moveSteeringData; }

  // Raises the prototype's "Body" node by c_bodyRise, unless this prototype was raised already: the pool's
  // static start-up runs at each level, the prototype lives on. False when nothing was raised.
  static bool RaiseBody(anAnimationPrototype* prototype);

  // The mixer, the move and death commands, the guns, the body and root nodes and the shadow spots; the hit
  // location made by the base is given the bike's box when it has none of its own.
  void Startup() override;

  // The box every jet bike collides with; the same object for the whole program.
  static const plCollisionModelBox& GetShape();

  // The body frame in the world.
  mlTransform BodyTransform() const;
  void GetSeatPosition(unsigned seat, mlVector3D& position) const;
  void GetSeatOrientation(unsigned seat, mlQuaternion& orientation) const;
  // Where gun 0 or 1 fires from in the world and the way its shots go (a unit vector): its muzzle on the body,
  // toed in and tipped as the gun is. False, leaving both alone, for another gun.
  bool GetGunLine(int weapon, mlVector3D& from, mlVector3D& along) const;
  // Fires gun 0 or 1 (another is ignored, false) when it is ready; true when the gun fired.
  bool FireWeapon(int weapon);
  int GetShotsFired(int weapon) const { return weapon == 0 || weapon == 1 ? m_shots[weapon] : 0; }
  // How often gun 0 or 1 was asked to fire, whether or not it could.
  int GetFireRequests(int weapon) const { return weapon == 0 || weapon == 1 ? m_requests[weapon] : 0; }
  gmActorWeapon* GetGun(int weapon) const { return weapon == 0 || weapon == 1 ? m_guns[weapon] : nullptr; }
  void Update(float dt) override;
  // The health falls; at the first time it reaches 0 each enemy rider is blasted off (not under the player).
  void DecrementHealth(float amount) override;
  bool IsDead() const override { return gmActorSimple::IsDead() || GetHealth() <= 0.0f; }
  // To the player: the hull's root returns to its rest pose and the box leaves the collision manager; back:
  // the box returns.
  void SetPlayerControlled(bool controlled);
  bool IsRiddenByPlayer() const { return m_ridden; }
  plCollisionEntity* GetBodyEntity() const { return m_entity; }

  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override { return nullptr; }
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetKnockDownCommand() override { return nullptr; }
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  gmCommandBase* GetTurnCommand() override { return nullptr; }
  gmCommandBase* GetAttackCommand(int) override { return nullptr; }
  gmCommandBase* GetSearchCommand() override { return nullptr; }
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int) override { return -1; }
  void StartAnim(int, float, bool) override {}
  void StopAnim(int) override {}
  virtual std::uint64_t GetSupportedAnimIDs() const { return 1; }
  gmJetBikeMove* GetJetBikeMove() const { return m_move; }

  // The hull: its turn-rate bank (the spring's target and position) and root rotation.
  void UpdateBodyBehaviour(float dt);
  void UpdateMountedRiders();
  // The bank the turn from the last heading to `heading` over dt asks for, clamped to 3 pi / 8, and within
  // `limit` when that is not negative; 0 when dt is not positive.
  static float BankTarget(float heading, float previousHeading, float dt, float limit = -1.0f);
  const utSpring& GetBankSpring() const { return m_bankSpring; }
  const mlQuaternion& GetRootRotation() const { return m_rootRotation; }
  float GetPreviousHeading() const { return m_previousHeading; }
  bool RidersThrown() const { return m_ridersThrown; }
  anAnimationActorNodeData* GetBodyNode() const { return m_bodyNode; }
  anAnimationActorNodeData* GetRootNode() const { return m_rootNode; }

  // The body's hit-location collision (what the player's ride collides with).
  void SetHitLocation(gmHitLocationCollisionHelper* collision) { SetHitLocationCollision(collision); }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;

 private:
  static gmActorJetBikeStaticData* s_setupData;
  static const gmDismemberSetup* s_explosionSetup;
  static utSteeringPath_StaticData* s_moveSteeringData;
  void ThrowRiders();
  void CreateBodyEntity();
  void DestroyBodyEntity();
  void StartHover();
  void ReportPlace(float dt);
  // The heading change's limit while the move runs: the angle to its waypoint; -1 for none.
  float WaypointLimit() const;
  int m_shots[2] = {0, 0};
  int m_requests[2] = {0, 0};
  gmJetBikeMove* m_move = nullptr;
  gmShadelingDeath* m_death = nullptr;
  gmActorWeapon* m_guns[2] = {nullptr, nullptr};
  anAnimationActorNodeData* m_bodyNode = nullptr;
  anAnimationActorNodeData* m_rootNode = nullptr;
  std::unique_ptr<plCollisionModelPath> m_path;
  plCollisionEntity* m_entity = nullptr;
  mlTransform m_entityTransform;
  bool m_ridden = false;
  float m_previousHeading = 0.0f;
  utSpring m_bankSpring;
  mlQuaternion m_rootRotation = mlQuaternionIdentity;
  bool m_ridersThrown = false;
  float m_reportTimer = 0.0f;
};
