// The guerrilla's grab and slam: its grab animation plays; once the hands have reached (0.16 of the clip) it takes
// the victim's limp body by two joints (8 in the left hand, 0 in the right), lifts it with a push along its own up
// axis and holds it in its hands; past 0.72 it lets go, throws the body forwards and down and deals the slam's
// melee damage once; as the grab ends the recover animation cuts in and the command ends. The player's robot is
// made limp by the grab (its ragdoll state, held for up to 30 s); any other victim must already lie limp in its
// ragdoll, or the grab lets go at once and deals nothing. A victim without a "ragdoll" controller is fatal.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

class anAnimationActorNodeData;
class gmActorBase;
class gmAnimationControllerRagdoll;
class gmCreatureBase;
class gmMorphonStateRagdoll;
class gmRagDoll;

// The grab's animation, the one that follows it, the voice at its start (0 none) and the melee type of the
// slam's damage.
struct gmMeleeGrabAndSlamStaticData {
  int grabAnim = -1;
  int recoverAnim = -1;
  int voice = 0;
  int meleeType = 0;
};

class gmMeleeGrabAndSlamCommand : public gmCommandBase {
 public:
  static constexpr float c_reachFraction = 0.16f;
  static constexpr float c_slamFraction = 0.72f;
  static constexpr int c_leftHandJoint = 8;
  static constexpr int c_rightHandJoint = 0;
  static constexpr float c_liftStrength = 120.0f;
  static constexpr float c_throwStrength = 500.0f;
  // The throw's direction in the guerrilla's frame: forwards and a little up.
  static constexpr float c_throwForward = 0.8f;
  static constexpr float c_throwUp = 0.2f;
  static constexpr int c_playerType = 2;
  static constexpr int c_ragdollState = 10;
  static constexpr float c_playerRagdollLimit = 30.0f;
  static constexpr int c_slamHitType = 0x4000;

  // The data is the actor type's; the hands are the body's.
  gmMeleeGrabAndSlamCommand(gmActorSimple* actor, const gmMeleeGrabAndSlamStaticData* data,
                            anAnimationActorNodeData* leftHand, anAnimationActorNodeData* rightHand)
      : gmCommandBase(actor), m_data(data), m_leftHand(leftHand), m_rightHand(rightHand) {}

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return false; }
  void Initialise() override;

  // Begins a grab of `target`; true.
  bool Start(gmActorBase* target);
  void Stop() { SnapStop(); }

  const gmMeleeGrabAndSlamStaticData* GetData() const { return m_data; }
  anAnimationActorNodeData* GetLeftHand() const { return m_leftHand; }
  anAnimationActorNodeData* GetRightHand() const { return m_rightHand; }
  int GetPhase() const { return m_phase; }
  gmActorBase* GetTarget() const { return m_target; }
  gmRagDoll* GetRagDoll() const { return m_ragDoll; }
  gmMorphonStateRagdoll* GetRagdollState() const { return m_ragdollState; }
  // Tests set a phase to see an unexpected one refused.
  void SetPhase(int phase) { m_phase = phase; }

 private:
  // The target's creature (the robot's from its movement data).
  gmCreatureBase* TargetCreature() const;
  // The grab's play fraction; 1 (done) on a body without a mixer.
  float GrabFraction() const;
  void Reach();
  void Hold(const mlVector3D& left, const mlVector3D& right);
  void Slam();

  int m_phase = 0;
  const gmMeleeGrabAndSlamStaticData* m_data;
  gmAnimationControllerRagdoll* m_controller = nullptr;
  gmMorphonStateRagdoll* m_ragdollState = nullptr;
  gmRagDoll* m_ragDoll = nullptr;
  gmActorBase* m_target = nullptr;
  bool m_active = false;
  anAnimationActorNodeData* m_leftHand;
  anAnimationActorNodeData* m_rightHand;
  mlVector3D m_leftPosition = mlVector3DZero;
  mlVector3D m_rightPosition = mlVector3DZero;
};
