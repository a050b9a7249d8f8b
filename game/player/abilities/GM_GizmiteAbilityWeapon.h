// A companion ability that turns the robot's gun arm into a weapon: it borrows one weapon of its kind's
// weapon type from the weapon system for its whole life, mounts it on the robot's fire node and fires it on
// each pulse after aiming the node at the gun target. The kinds differ in how their firing ends.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/abilities/GM_GizmiteAbility.h"

class anAnimationActor;
class anAnimationActorNodeData;
class gmWeaponBase2;
class gmWeaponManagerBase2;

class gmGizmiteAbilityWeapon : public gmGizmiteAbility {
 public:
  // How the kind's activation ends.
  enum EndKind {
    // The weapon gets the charge-up (a charging weapon's level on the button change).
    End_ChargeHandover,
    // Once fired, releasing the button stops the weapon (with fire feedback).
    End_ReleaseFire,
    // As release fire, without the fire feedback.
    End_ReleaseFireQuiet,
    // The weapon stops at every end, removal included.
    End_StopFiring,
    // The weapon stops at every end but removal.
    End_StopFiringUnlessRemoved,
  };
  // The attack kind written to the attack records by a weapon shot.
  static constexpr int c_attackKind = 8;
  // The creature types whose knowledge model hears of the player's shots.
  static constexpr std::uint64_t c_aiCreatureTypes = 0x79D0FFC00ull;

  // Reserves a weapon of the id's weapon type (none for an id without one, or when the pool is empty) and
  // mounts it on the actor's fire node with the actor's creature as owner.
  gmGizmiteAbilityWeapon(std::uint64_t id, gmMorphonActor* actor, EndKind end);
  // Gives the weapon back.
  ~gmGizmiteAbilityWeapon() override;

  void Initialise() override;
  bool IsGizmiteWeapon() const override { return true; }
  void ActiveUpdate(gmMorphonData& data, float dt) override;
  void PassiveUpdate(gmMorphonData& data, float dt) override;
  void PostPulse(gmMorphonData& data, float dt) override;
  // Only while the arm is ready.
  bool PulseOkay(gmMorphonData& data, float dt) override;
  void DoEndActivate(gmMorphonData& data, std::uint32_t flags) override;
  // The weapon's range; −1 without a weapon.
  virtual float GetRange() const;

  // Aims and fires once; false without a weapon or a fire node.
  bool Fire(gmMorphonData& data, float dt);

  gmWeaponBase2* GetWeapon() const { return m_weapon; }
  gmWeaponManagerBase2* GetWeaponManager() const { return m_manager; }
  anAnimationActorNodeData* GetFireNode() const { return m_fireNode; }
  bool GetFired() const { return m_fired; }
  EndKind GetEndKind() const { return m_end; }

 protected:
  // The player's attack-history record of a shot at its current target.
  void RecordAttack();

  gmWeaponBase2* m_weapon = nullptr;
  gmWeaponManagerBase2* m_manager = nullptr;
  anAnimationActorNodeData* m_fireNode = nullptr;
  bool m_weaponSetUp = false;
  int m_savedActivationType = -1;
  bool m_fired = false;
  EndKind m_end;
};

// Turns the node so that its local Z lies along `up` and its local X points at `point` (world space).
void LookAtPoint(anAnimationActorNodeData* node, anAnimationActor* animationActor, const mlVector3D& point,
                 const mlVector3D& up);
