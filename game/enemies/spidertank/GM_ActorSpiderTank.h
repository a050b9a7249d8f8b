// The body of the spider tank: a four-legged walking tank whose turret carries two light lasers and one heavy
// gun. It plays its own eight clips (no mixer) and owns its attack and move commands, a death by explosion, a
// drop from the sky and a stomp. Each frame the feet are probed against the ground, the body follows the
// contacts in height and tilt, and each planted leg is bent onto the ground by its inverse-kinematics chain;
// the turret turns towards the enemy at a limited rate and, while alert, the lasers fire bursts. The four
// legs are alike, so the body can turn a quarter or half turn in one frame (each leg taking over the pose of
// the leg whose place it takes), making whichever side is nearest a target its front.
#pragma once
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/enemies/spidertank/GM_SpiderTankIKChain.h"

#include <vector>

class anAnimationActorNodeData;
class anAnimationController;
class gmActorSpiderTankStaticData;
class gmActorWeapon;
class gmAnimationTimeTrigger;
class gmDropFromSkyCommand;
class gmPunchCommand;
class gmShadelingDeath;
class gmSpiderTankAttack;
class gmSpiderTankMove;
class gmSpiderTankStep_EventHandler;
class utSteeringPath_StaticData;

class gmActorSpiderTank : public gmActorSimple {
 public:
  static constexpr int c_legCount = 4;
  enum Leg : int { Leg_LeftFront = 0, Leg_RightFront = 1, Leg_LeftBack = 2, Leg_RightBack = 3 };
  // Animation ids: indices into the clip table.
  enum Anim : int {
    Anim_Walk = 0,
    Anim_Shoot = 1,
    Anim_Idle = 2,
    Anim_RapidShot = 3,
    Anim_DropStart = 4,
    Anim_DropFinish = 5,
    Anim_Stomp = 6,
    Anim_Explode = 7,
    Anim_Count = 8,
  };
  struct AnimRow {
    const char* name;
    int playback;
  };
  static constexpr AnimRow c_animList[Anim_Count] = {
      {"Walk", 2}, {"Shoot", 1}, {"Idle", 0}, {"RapidShot", 2}, {"DROPSTART", 1}, {"DROPFINISH", 1}, {"STOMP", 0},
      {"EXPLODE", 0}};

  // The walk's top speed and clip speed, calm and alert.
  static constexpr float c_topSpeed = 6.0f;
  static constexpr float c_alertTopSpeed = 8.4f;
  static constexpr float c_alertWalkSpeed = 1.4f;
  // The body's height follows the ground by at most this per frame.
  static constexpr float c_heightStep = 0.25f;
  // A probe's hit counts within 12 units (squared) of the probed point.
  static constexpr float c_contactRangeSquared = 144.0f;
  static constexpr float c_probeStart = 6.5f;
  static constexpr float c_probeRadius = 0.1f;
  // The body leans this fraction of the remaining way to the ground's plane each frame.
  static constexpr float c_tiltFactor = 0.01f;
  // A planted foot is aimed this far under its contact, and a foot the clip holds high moves at most this far
  // towards the ground in a frame.
  static constexpr float c_plantDepth = 0.05f;
  static constexpr float c_plantStep = 1.5f;

  // The weapons.
  static constexpr float c_laserMuzzleLimit = 0.0959931f;
  static constexpr mlVector3D c_laserMuzzleOffset{4.6f, 0.0f, 0.0f};
  static constexpr mlVector3D c_heavyMuzzleOffset{4.7f, -0.5953f, 0.0f};
  static constexpr float c_heavyAimError = 2.5f;
  static constexpr float c_heavyFireTime = 1.06f;
  static constexpr float c_burstTriggerRight = 0.01f;
  static constexpr float c_burstTriggerLeft = 0.24f;

  // The turret.
  static constexpr float c_aimDrop = 2.0f;
  static constexpr float c_pitchMin = -0.7853982f;
  static constexpr float c_pitchMax = 0.5235988f;
  static constexpr float c_shotWindowStart = 1.9f;
  static constexpr float c_shotWindowEnd = 3.3f;
  static constexpr float c_legClearanceAngle = 0.3839724f;
  static constexpr float c_legClearancePitch = 0.2181662f;
  static constexpr mlVector3D c_legClearancePoint{0.5f, 0.0f, 1.0f};
  static constexpr float c_burstYawTolerance = 0.3490658f;
  static constexpr float c_bigAttackYawTolerance = 0.5235988f;
  static constexpr float c_bigAttackCardinalTolerance = 0.4363323f;
  static constexpr float c_bigAttackMinDistanceSquared = 625.0f;
  static constexpr float c_ragdollGrace = 3.0f;
  static constexpr std::uint64_t c_playerType = 0x2ull;
  static constexpr int c_awarenessKnows = 4;

  struct GroundContact {
    mlVector3D position = mlVector3DZero;
    bool onGround = false;
  };

  gmActorSpiderTank();
  ~gmActorSpiderTank() override;

  // Called by the actor pool before the level's first spider tank and after its last.
  static void StaticStartup();
  static void StaticShutdown();
  static gmActorSpiderTankStaticData* GetSetupData() { return s_setupData; }
  static utSteeringPath_StaticData* GetSteeringData() { return s_steeringData; }
  static float GetRapidBurstInterval() { return s_rapidBurstAttackInterval; }
  static int GetRapidBurstSize() { return s_rapidBurstSize; }
  static float GetTurretMaxTurnRate() { return s_turretMaxTurnRate; }
  static void SetTuning(float burstInterval, int burstSize, float turretTurnRate);

  void Startup() override;
  void Update(float dt) override;
  void TakeDamage(const gmDamageDetails& damage) override;
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

  float GetMoveAnimWeight() override;
  // The animation actor's controller index of the animation id; -1 for none.
  int GetAnim(int id) override;
  void StartAnim(int id, float blend, bool loop) override;
  void StopAnim(int id) override;
  bool CorrectPositionAboveGround() override { return false; }
  void SetAlert(bool alert) override;

  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override { return nullptr; }
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override;
  gmCommandBase* GetKnockDownCommand() override { return nullptr; }
  gmCommandBase* GetDropFromSkyCommand() override;
  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetTurnCommand() override { return nullptr; }
  gmCommandBase* GetAttackCommand(int) override;
  gmCommandBase* GetSearchCommand() override { return nullptr; }

  // Without the tank's model on the level (no template): a bare body with no clips, legs, weapons or commands.
  bool IsBare() const;
  // The controller of the animation id (null for an id out of the table).
  anAnimationController* GetController(int id) const;
  bool IsPlaying(int id) const;

  void RegisterAnimationEvents();
  // Turns the body a quarter or half turn about Z so that the side nearest the target becomes +X; the feet
  // stay where they are in the world and so does the turret.
  void FlipFacingDirectionTowards(const mlVector3D& target);
  // Neither "Walk" nor "Shoot" plays.
  bool CanGoBackToPatrol() const;

  // The legs, once a frame.
  void UpdateGroundPositions();
  void UpdateActorTilt();
  void UpdateEffectorGoalPositions();
  bool FootShouldBeOnGround(int leg) const;
  // The body's height towards the mean of the ground points, by at most c_heightStep.
  void UpdateHeight();

  // The turret and guns.
  void UpdateTurretDirection(float dt);
  void UpdateLightBurstAttack(float dt);
  bool CanStartBigAttack();
  float CardinalDirectionError() const;

  gmSpiderTankIKChain& GetLeg(int leg) { return m_legs[leg]; }
  const GroundContact& GetGroundContact(int leg) const { return m_groundContacts[leg]; }
  const mlVector3D& GetFootGoal(int leg) const { return m_footGoals[leg]; }
  bool GetLegSolveFlag(int leg) const { return m_legSolve[leg]; }
  const std::vector<mlVector3D>& GetGroundPoints() const { return m_groundPoints; }
  const mlVector3D& GetTiltPoint(int i) const { return m_tiltPoints[i]; }
  // The animated tip of the leg, or its midpoint with the rest tip while neither walking nor shooting.
  mlVector3D ProbePoint(int leg);
  mlVector3D RestTipInWorld(int leg) const;
  anAnimationActorNodeData* GetTurretNode() const { return m_turretNode; }
  gmActorWeapon* GetRightLaser() const { return m_rightLaser; }
  gmActorWeapon* GetLeftLaser() const { return m_leftLaser; }
  gmActorWeapon* GetHeavyGun() const { return m_heavyGun; }
  gmSpiderTankAttack* GetSpiderTankAttack() const { return m_attackCommand; }
  gmSpiderTankMove* GetSpiderTankMove() const { return m_moveCommand; }
  gmShadelingDeath* GetShadelingDeath() const { return m_deathCommand; }
  gmPunchCommand* GetStomp() const { return m_stompCommand; }
  float GetTurretYawError() const { return m_turretYawError; }
  void SetTurretYawError(float error) { m_turretYawError = error; }
  float GetBigShotTimer() const { return m_bigShotTimer; }
  void SetBigShotTimer(float t) { m_bigShotTimer = t; }
  float GetLightBurstTimer() const { return m_lightBurstTimer; }
  int GetLightBurstShotCount() const { return m_lightBurstShotCount; }
  bool IsUpdatedOnce() const { return m_updatedOnce; }
  const std::vector<gmSpiderTankStep_EventHandler*>& GetStepHandlers() const { return m_stepHandlers; }

 protected:
  anAnimationActor* MakeAnimationActor() override;

 private:
  // The actor's own rotation and its transform (identity when it has none).
  mlQuaternion Rotation() const;
  mlVector3D ToBody(const mlVector3D& world) const;
  // A debug line for each foot that lifts or lands this frame.
  enum FootState : unsigned char { FootState_Landed, FootState_Lifted };
  void ReportFootfalls();
  // Fires one laser at the enemy; true when it was ready.
  bool FireLaser(gmActorWeapon* laser);

  static gmActorSpiderTankStaticData* s_setupData;
  static utSteeringPath_StaticData* s_steeringData;
  static float s_rapidBurstAttackInterval;
  static int s_rapidBurstSize;
  static float s_turretMaxTurnRate;

  gmSpiderTankAttack* m_attackCommand = nullptr;
  gmShadelingDeath* m_deathCommand = nullptr;
  gmSpiderTankMove* m_moveCommand = nullptr;
  gmDropFromSkyCommand* m_dropFromSkyCommand = nullptr;
  gmPunchCommand* m_stompCommand = nullptr;
  gmActorWeapon* m_rightLaser = nullptr;
  gmActorWeapon* m_leftLaser = nullptr;
  gmActorWeapon* m_heavyGun = nullptr;
  float m_lightBurstTimer = 0.0f;
  int m_lightBurstShotCount = 0;
  gmSpiderTankIKChain m_legs[c_legCount];
  std::vector<mlVector3D> m_groundPoints;
  mlVector3D m_footGoals[c_legCount] = {mlVector3DZero, mlVector3DZero, mlVector3DZero, mlVector3DZero};
  mlVector3D m_tiltPoints[3] = {mlVector3DZero, mlVector3DZero, mlVector3DZero};
  GroundContact m_groundContacts[c_legCount];
  bool m_legSolve[c_legCount] = {false, false, false, false};
  anAnimationActorNodeData* m_turretNode = nullptr;
  anAnimationController* m_controllers[Anim_Count] = {};
  short m_controllerIndices[Anim_Count] = {-1, -1, -1, -1, -1, -1, -1, -1};
  gmAnimationTimeTrigger* m_burstTriggers[2] = {nullptr, nullptr};
  float m_turretYawError = 0.0f;
  float m_bigShotTimer = 0.0f;
  std::vector<gmSpiderTankStep_EventHandler*> m_stepHandlers;
  bool m_updatedOnce = false;
  FootState m_footStates[c_legCount] = {FootState_Landed, FootState_Landed, FootState_Landed, FootState_Landed};
};
