// Motion shader 1: the robot aims its gun arm at the crosshair while its legs keep moving. It twists stomach
// and chest toward the aim, swings the gun upper arm from the ready pose to the aim pose after a shot (held
// 3 s, then back over 0.5 s), points the gun hand at the aim point (pushed out to 10 when nearer), blends the
// aim states on the robot's animation, plays the shots' feedback, and finds the crosshair: the point aimed
// at, the creature under it and whether it is in range of the companion weapons. Its nine procedural
// sources are its own, one set for each robot; the robot's model must have the nine nodes.
#pragma once
#include "animation/AN_AnimationProcedural.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonState.h"

#include <array>

class anAnimationActor;
class anAnimationActorNodeData;
class anAnimationControllerProcedural;

class gmMorphonMotionShaderAimTorso : public gmMorphonState {
 public:
  enum AimState : int { Aim_AimArm = 0, Aim_ReadyArm, Aim_GlideShoot, Aim_Shoot, Aim_HeavyShoot, Aim_Count };
  static constexpr const char* c_aimStates[Aim_Count] = {"AimArm", "ReadyArm", "GlideShoot", "Shoot", "HeavyShoot"};
  enum Node : int {
    Node_Stomach = 0,
    Node_Chest,
    Node_OffUpperArm,
    Node_GunUpperArm,
    Node_GunHand,
    Node_LAnkle,
    Node_LFootCntrl,
    Node_RAnkle,
    Node_RFootCntrl,
    Node_Count
  };
  // The node names of characters 0 and 1 and of character 2 (left-handed).
  static const char* NodeName(int node, unsigned short character);
  static constexpr float c_holdAfterShot = 3.0f;
  static constexpr float c_shotTweenOut = 0.1f;
  static constexpr float c_nearestAim = 10.0f;
  static constexpr float c_canAimDistance = 5.0f;
  // The movement states that twist no torso (glides, flight flip, tractor beam) and the melee.
  static bool IsSpecial(int state) { return state == 17 || state == 19 || state == 20 || state == 26; }
  static constexpr int c_stateMelee = 7;
  static constexpr int c_vibrationLight = 6;
  static constexpr int c_vibrationHeavy = 7;

  explicit gmMorphonMotionShaderAimTorso(gmMorphonData* data);
  ~gmMorphonMotionShaderAimTorso() override;

  void PrepareToFire(gmMorphonData& data) override;

  // The crosshair from the camera's pivot along the aim, then the gun's own test toward it; manning a turret,
  // from between the turret guns' muzzles alone.
  void CalculateCrosshair(gmMorphonData& data);
  // The line from `start` along `direction` over the companion weapons' range: the point aimed at and its
  // distance; true when the level was hit before the end. With no companion weapon there is no range: the
  // point stays at `start`, at distance 0, with no target.
  bool CalculateCollisionPoint(gmMorphonData& data, const mlVector3D& start, const mlVector3D& direction,
                               mlVector3D& point, mlVector3D& aimPoint, float& distance);
  // The direction the creature aims along.
  static mlVector3D AimDirection(const gmMorphonData& data);
  // The hand's aim at `aimPoint` from `hand`: the aim point pushed out to 10 along `aimDirection` when
  // nearer; the X axis for no direction at all.
  static mlVector3D HandAimDirection(const mlVector3D& hand, const mlVector3D& aimPoint, const mlVector3D& aimDirection);

  float GetAimBlend() const { return m_aimBlend; }
  float GetBodyFollowBlend() const { return m_bodyFollowBlend; }
  float GetFireBlend() const { return m_fireBlend; }
  float GetReadyBlend() const { return m_readyBlend; }
  float GetHoldTimer() const { return m_holdTimer; }
  bool CanAim() const { return m_canAim; }
  void SetCanAim(bool canAim) { m_canAim = canAim; }
  anAnimationActorNodeData* GetNode(int i) const { return m_nodes[i]; }
  const mlQuaternion& GetAimPoseArm() const { return m_aimPoseArm; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;

 private:
  void CapturePoses(gmMorphonData& data);
  void PoseNodes(gmMorphonData& data, float twist);
  // Whether the nodes are the robot's model's (false without a model).
  bool Bound(const gmMorphonData& data) const;

  std::array<anAnimationProcedural, Node_Count> m_sources;
  // The model the nodes and controllers belong to; none of them is touched once the robot has another.
  anAnimationActor* m_model = nullptr;
  std::array<anAnimationControllerProcedural*, Node_Count> m_controllers{};
  std::array<anAnimationActorNodeData*, Node_Count> m_nodes{};
  float m_aimBlend = 0.0f;
  float m_bodyFollowBlend = 0.0f;
  float m_fireBlend = 0.0f;
  float m_readyBlend = 0.0f;
  float m_holdTimer = 5.0f;
  mlQuaternion m_aimPoseArm = mlQuaternionIdentity;
  mlQuaternion m_readyPoseArm = mlQuaternionIdentity;
  mlVector3D m_muzzleOffset = mlVector3DZero;
  bool m_canAim = true;
};
