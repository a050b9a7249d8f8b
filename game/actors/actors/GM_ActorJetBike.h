// The body of the jet bike: a hovering vehicle with two seats (0 the driver's, 1 a passenger's) and twin
// forward guns. It carries its riders' bodies in the seats, banks its hull with its turn rate through a spring
// and tilts it with the ground, and throws its enemy riders off with a blast when it is destroyed. The
// player's robot may take it over (SetPlayerControlled): then the robot's ride drives it and the body's own
// banking and rider carrying stop.
//
// It still wears the grunt's model: that model has no "Body" node, so the body frame (where the seats and
// guns sit) is the bike's frame turned by the hull's root rotation and raised so that the driver sits
// `c_seatHeight` above the origin, where the robot's ride expects him. Its box (3 long, 1 wide, 1 high, its
// origin at the middle of the box's bottom) is the hit location's shape and, while nobody from the player
// rides it, a collision entity (material "EnemyJetBike", its user value the creature) that follows the bike.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Spring.h"
#include "game/actors/actors/GM_ActorGruntForm.h"

#include <memory>

class anAnimationPrototype;
class gmJetBikeMove;
class plCollisionEntity;
class plCollisionModelBox;
class plCollisionModelPath;
class utSteeringPath_StaticData;

class gmActorJetBike : public gmActorGruntForm {
 public:
  enum Weapon : int { Weapon_Left = 0, Weapon_Right = 1 };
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
  // The seats in the body frame.
  static const mlVector3D s_seatPos[c_seats];

  gmActorJetBike();
  ~gmActorJetBike() override;

  // Builds the type's shared data, prototype animation actor and steering record; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }
  static const utSteeringPath_StaticData* GetMoveSteering() { return s_moveSteeringData; }

  // Raises the prototype's "Body" node by c_bodyRise, unless this prototype was raised already: the pool's
  // static start-up runs at each level, the prototype lives on. False when nothing was raised.
  static bool RaiseBody(anAnimationPrototype* prototype);

  // The hit location made by the base, given the bike's box when it has none of its own; the move command.
  void Startup() override;

  // The box every jet bike collides with; the same object for the whole program.
  static const plCollisionModelBox& GetShape();

  // The body frame in the world.
  mlTransform BodyTransform() const;
  void GetSeatPosition(unsigned seat, mlVector3D& position) const;
  void GetSeatOrientation(unsigned seat, mlQuaternion& orientation) const;
  // Fires gun 0 or 1 (another is ignored, false); true when the gun fired.
  bool FireWeapon(int weapon);
  int GetShotsFired(int weapon) const { return weapon == 0 || weapon == 1 ? m_shots[weapon] : 0; }
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  void Update(float dt) override;
  // The health falls; at the first time it reaches 0 each enemy rider is blasted off (not under the player).
  void DecrementHealth(float amount) override;
  // To the player: the hull's root rotation returns to level and the box leaves the collision manager; back:
  // the box returns.
  void SetPlayerControlled(bool controlled);
  bool IsRiddenByPlayer() const { return m_ridden; }
  plCollisionEntity* GetBodyEntity() const { return m_entity; }

  gmCommandBase* GetMoveCommand() override;
  int GetSupportedAnimIDs() const { return 1; }

  // The hull: its turn-rate bank (the spring's target and position) and root rotation.
  void UpdateBodyBehaviour(float dt);
  void UpdateMountedRiders();
  // The bank the turn from the last heading to `heading` over dt asks for, clamped; 0 when dt is not positive.
  static float BankTarget(float heading, float previousHeading, float dt);
  const utSpring& GetBankSpring() const { return m_bankSpring; }
  const mlQuaternion& GetRootRotation() const { return m_rootRotation; }
  float GetPreviousHeading() const { return m_previousHeading; }
  bool RidersThrown() const { return m_ridersThrown; }

  // The body's hit-location collision (what the player's ride collides with); the least form lets its owner
  // give it one.
  void SetHitLocation(gmHitLocationCollisionHelper* collision) { SetHitLocationCollision(collision); }

 private:
  static gmActorTypeStaticData* s_staticData;
  static utSteeringPath_StaticData* s_moveSteeringData;
  void ThrowRiders();
  void CreateBodyEntity();
  void DestroyBodyEntity();
  int m_shots[2] = {0, 0};
  gmJetBikeMove* m_move = nullptr;
  std::unique_ptr<plCollisionModelPath> m_path;
  plCollisionEntity* m_entity = nullptr;
  mlTransform m_entityTransform;
  bool m_ridden = false;
  float m_previousHeading = 0.0f;
  utSpring m_bankSpring;
  mlQuaternion m_rootRotation = mlQuaternionIdentity;
  bool m_ridersThrown = false;
};
