// Movement state 10: the robot as a ragdoll. The ragdoll drives the skeleton; the robot takes damage from its
// hard impacts and gets up (front or back) once it rests, slides or has moved long enough, then hands over to
// Idle. While the mission's player is destroyed it plays the death sequence instead (the world slowed, the
// screen tinted, the bars in, the camera pulled back) and ends in a revive by the Revive companion or in the
// mission's failure. On a planetary level a ragdoll falling inside the surface goes to the recovery (25).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "game/player/states/GM_MorphonState.h"

class gmAnimationControllerRagdoll;
class gmRagDoll;

// The death sequence's background filter colour.
extern gxColor g_gmDeathSequenceBackgroundFilterColor;

class gmMorphonStateRagdoll : public gmMorphonState {
 public:
  static constexpr const char* c_getUpNames[2] = {"GetUpFront", "GetUpBack"};
  static constexpr const char* c_vehicleBodyNode = "CarBody_geo";
  static constexpr float c_restLimit = 0.5f;
  static constexpr float c_totalLimit = 10.0f;
  static constexpr float c_planetaryTotalLimit = 20.0f;
  static constexpr float c_slidingLimit = 3.0f;
  static constexpr float c_getUpDoneAt = 0.73053896f;
  static constexpr float c_frontGetUpAhead = 1.5f;
  static constexpr float c_vehicleLieAhead = 1.8f;
  static constexpr float c_impactThreshold = 4.0f;
  static constexpr int c_fallDamage = 0x4000;
  static constexpr int c_fallWeaponType = 67;
  static constexpr int c_missionDestroyed = 1;
  static constexpr int c_missionFailed = 2;
  static constexpr std::uint64_t c_reviveId = std::uint64_t(1) << 45;
  static constexpr int c_reviveEffect = 16;
  static constexpr float c_deathRestTime = 6.0f;
  static constexpr float c_deathMovingTime = 15.0f;
  static constexpr float c_deathWorldScale = 0.1f;
  static constexpr float c_surfaceRadius = 12200.0f;
  static constexpr float c_returnRadius = 18000.0f;
  static constexpr float c_flingSpeed = 20000.0f;
  static constexpr float c_homeWorldGravityMarker = 3000.0f;
  static constexpr int c_homeWorldEpisode = 7;
  static constexpr float c_homeWorldMinimumGravity = 300.0f;
  // The hit locations of a push: 2 an explosion at the point, 3 a blast along the force, else the impulse on
  // the torso's and limbs' joints 12, 9, 7 and 6.
  static constexpr int c_pushJoints[4] = {12, 9, 7, 6};

  explicit gmMorphonStateRagdoll(gmMorphonData* data);

  void Teleport(gmMorphonData& data, const mlVector3D& position, const mlQuaternion& orientation) override;
  void ApplyRagdollForce(gmMorphonData& data, const mlVector3D& force, int hitLocation, const mlVector3D& point);
  void TriggerRecover(gmMorphonData& data);
  void HandleCollisionDamage(gmMorphonData& data);
  // True without a ragdoll.
  bool RagdollStationary() const;
  bool RagdollSliding() const;
  mlVector3D GetJointPosition(int joint) const;
  // Whether a ragdoll of the pool is lent to the robot (its joints then lie where the ragdoll has them).
  bool HasRagdoll() const { return Ragdoll() != nullptr; }
  bool IsRecovering() const { return m_recovering; }

  int GetGetUpChoice() const { return m_getUpChoice; }
  const mlVector3D& GetRecoveryPosition() const { return m_recoveryPosition; }
  const mlVector3D& GetBodyCentrePosition() const { return m_bodyCentre; }
  float GetTotalTime() const { return m_totalTime; }
  float GetRestTime() const { return m_restTime; }
  float GetSlidingTime() const { return m_slidingTime; }
  float GetMovingTime() const { return m_movingTime; }
  float GetTotalLimit() const { return m_totalLimit; }
  // The longest the robot lies limp this time (each start sets the state's own limit again).
  void SetTotalLimit(float seconds) { m_totalLimit = seconds; }
  bool IsDeathSequence() const { return m_recoverNow; }
  bool PullbackStarted() const { return m_pullbackStarted; }
  bool IsLaunched() const { return m_launched; }
  float GetRagdollGravity() const { return m_ragdollGravity; }
  int GetCameraScriptType() const { return m_cameraScriptType; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;

  int m_cameraScriptType = 17;
  float m_ragdollGravity = 19.6f;

 private:
  gmAnimationControllerRagdoll* Controller() const;
  gmRagDoll* Ragdoll() const;
  void DeathSequence(gmMorphonData& data, float dt);

  gmMorphonData* m_data;
  int m_getUpChoice = 0;
  mlVector3D m_recoveryPosition = mlVector3DZero;
  mlVector3D m_bodyCentre = mlVector3DZero;
  mlVector3D m_frameStart = mlVector3DZero;
  float m_totalTime = 0.0f;
  float m_slidingTime = 0.0f;
  float m_restTime = 0.0f;
  float m_movingTime = 0.0f;
  float m_restLimit = c_restLimit;
  float m_totalLimit = c_totalLimit;
  float m_slidingLimit = c_slidingLimit;
  bool m_recoverNow = false;
  bool m_pullbackStarted = false;
  bool m_recovering = false;
  bool m_launched = false;
};
