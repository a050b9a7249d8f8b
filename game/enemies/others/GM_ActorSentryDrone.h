// The body of the sentry drone: a small robot hovering 4 units above the ground ("AnimProto_SentryDrone",
// its set "AnimSourceSet_SentryDrone"), with a search beam that its pivot search sweeps from side to side
// (the effect "SentryDroneVision", at most 30 units long, cut short by walls and creatures), a laser
// ("LaserSentryDrone", from its "Gun" node) that it fires by itself once its creature is alarmed, and a flare
// launcher ("Flare") for its signal. The laser fires in bursts of two shots 0.25 s apart with pauses of 1 to
// 3 s, only at an enemy within 150 units that it may shoot and only while "PREPARECALL" is not playing; it
// turns to face its enemy at up to a full turn a second. A hover sound follows it from 2 s after it is
// placed, pitched up with its speed; the beam's sound sits at the beam's length ahead of it.
//
// Debug lines, with the creature's object id: "gmActorSentryDrone: <id> fires shot <n> at <d>" (each shot);
// "gmActorSentryDrone: <id> sweeps its beam, search length up to <s>, beam up to <b>" when a sweep's search
// length falls back to 0 (the longest the search command set, and the longest the beam drew).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimData.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"

#include <cstdint>

class anAnimationActorNodeData;
class gmActorWeapon;
class gmActorWeaponBallistic;
class gmCommand_FlyToPositionStayingCloseToGround2;
struct gmCommand_FlyToPositionStayingCloseToGround2_StaticData;
class gmCommand_TriggerLinkedCreatures;
class gmCommandBase;
class gmCommandTurn;
class gmDataDrivenEffectInstance;
class gmDismemberSetup;
class gmIdleCommand;
class gmKnockDownCommand;
class gmSearchCommand_Pivot;
class gmShadelingDeath;
class gmSignalFlareCommand;
class utSteeringPath_StaticData;

// What every drone's body shares: the indices of its body and gun nodes; -1 for a name its figure lacks.
class gmActorSentryDroneStaticData : public gmActorTypeStaticData {
 public:
  using gmActorTypeStaticData::gmActorTypeStaticData;

  std::int16_t m_bodyNode = -1;
  std::int16_t m_gunNode = -1;
};

class gmActorSentryDrone : public gmActorSimple {
 public:
  static constexpr const char* c_typeName = "gmActorSentryDrone";
  static constexpr const char* c_prototypeName = "AnimProto_SentryDrone";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_SentryDrone";
  static constexpr const char* c_mixerSourceSet = "SentryDrone";
  static constexpr const char* c_explosionSetupName = "SentryDrone";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  static constexpr const char* c_bodyNodeName = "Body_geo";
  static constexpr const char* c_gunNodeName = "Gun";
  static constexpr const char* c_visionEffectName = "SentryDroneVision";
  static constexpr float c_shadowSpotSize = 1.0f;
  static constexpr mlVector3D c_maxVisionEffectOffset = mlVector3D(30.0f, 0.0f, 0.0f);
  static constexpr mlVector3D c_eyeOffset = mlVector3D(1.0f, -0.41f, 0.0f);
  static constexpr float c_burstInterval = 0.25f;
  static constexpr int c_burstShots = 2;
  static constexpr float c_pauseShortest = 1.0f;
  static constexpr float c_pauseRandom = 2.0f;
  static constexpr float c_fireRangeSquared = 22500.0f;
  static constexpr float c_turnSpeed = 6.2831855f;
  static constexpr float c_never = 3.4e37f;
  static constexpr float c_hoverSoundDelay = 2.0f;
  static constexpr float c_beamSoundLeast = 0.2f;
  static constexpr float c_hoverPitchPerSpeed = 0.03f;
  static constexpr float c_hoverPitchMost = 4.0f;
  static constexpr int c_flareSound = 24;
  static constexpr int c_alertSound = 369;
  static constexpr int c_beamSound = 370;
  static constexpr int c_hoverSound = 371;
  static constexpr std::uint32_t c_beamEntityMask = 0x68u;
  static constexpr int c_sceneMask = 0x0F000000;
  static constexpr std::uint64_t c_attackFlag = 0x10000000ull;
  static constexpr std::uint64_t c_stunnedFlag = 0x2000000ull;
  static constexpr std::uint64_t c_dyingFlag = 0x2000ull;
  static constexpr int c_explosionSlot = 0;

  enum Anim : int { Anim_Hit = 0, Anim_Idle = 1, Anim_PrepareCall = 2, Anim_Count = 3 };
  static const gmAnimData c_animTable[Anim_Count];
  enum Command : int { Command_SignalFlare = 16, Command_Trigger = 17 };

  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorSentryDroneStaticData* GetStaticDataOfType() { return s_setupData; }
  // The fly and strafe commands' records, made by StaticStartup.
  static utSteeringPath_StaticData* s_flySteeringData;
  static utSteeringPath_StaticData* s_strafeSteeringData;
  static gmCommand_FlyToPositionStayingCloseToGround2_StaticData* s_flyCommandStaticData;
  static gmCommand_FlyToPositionStayingCloseToGround2_StaticData* s_strafeCommandStaticData;

  gmActorSentryDrone();
  ~gmActorSentryDrone() override;

  void Startup() override;
  void Update(float dt) override;

  float GetMoveAnimWeight() override { return 1.0f; }
  int GetAnim(int) override { return -1; }
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;

  gmCommandBase* GetCommand(CommandIndex index) override;
  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override { return nullptr; }
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetKnockDownCommand() override;
  gmCommandBase* GetIdleCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetTurnCommand() override;
  gmCommandBase* GetAttackCommand(int) override { return nullptr; }
  gmCommandBase* GetSearchCommand() override;

  // The search beam's length: 30 units times the fraction.
  void SetSearchBeamLength(float fraction) { m_searchBeamLength = c_maxVisionEffectOffset.x * fraction; }
  float GetSearchBeamLength() const { return m_searchBeamLength; }
  // The beam effect's length as last worked out (walls and creatures cut it short).
  float GetVisionLength() const { return m_visionParameters.length; }
  const mlVector3D& GetBeamSoundPlace() const { return m_beamSoundPlace; }
  int GetBurstShots() const { return m_burstShots; }
  float GetTimeSinceShot() const { return m_timeSinceShot; }
  int GetShotsFired() const { return m_shotsFired; }
  unsigned GetHoverVoice() const { return m_hoverVoice; }
  unsigned GetBeamVoice() const { return m_beamVoice; }
  gmActorWeapon* GetLaser() const { return m_laserWeapon; }
  gmActorWeaponBallistic* GetFlareWeapon() const { return m_flareWeapon; }
  gmCommand_FlyToPositionStayingCloseToGround2* GetFlyCommand() const { return m_flyCommand; }
  gmCommand_FlyToPositionStayingCloseToGround2* GetStrafeCommand() const { return m_strafeCommand; }
  gmSearchCommand_Pivot* GetPivotSearch() const { return m_searchCommand; }

  // The beam's geometry at `position` facing `orientation`: the fraction of its 30 units that is clear.
  float MeasureBeam(const mlVector3D& position, const mlQuaternion& orientation) const;
  // The burst rule: whether a shot may go now, `shots` into the burst and `sinceShot` seconds after the last,
  // with the pause's random draw (used once a burst is done; the rule then starts the next burst at 0).
  static bool BurstAllows(int& shots, float sinceShot, float draw);
  // Whether the laser, turned on its enemy, may fire at it: its call ("PREPARECALL") not playing, the enemy
  // one it may shoot, at most 150 away (`distanceSq` squared).
  static bool MayFireAt(bool callPlaying, bool canShoot, float distanceSq);

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;

 private:
  struct VisionParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> offset = mlVector3DZero;
    gmFloatParameter length = 0.0f;
  };
  void UpdateLaser(float dt);
  void UpdateSounds(float dt);
  void UpdateBeam();
  void StopVoices();
  int Id() const;

  static gmActorSentryDroneStaticData* s_setupData;
  static const gmDismemberSetup* s_explosionSetup;

  gmCommand_FlyToPositionStayingCloseToGround2* m_flyCommand = nullptr;
  gmCommand_FlyToPositionStayingCloseToGround2* m_strafeCommand = nullptr;
  gmCommandTurn* m_turnCommand = nullptr;
  gmSearchCommand_Pivot* m_searchCommand = nullptr;
  gmSignalFlareCommand* m_signalFlareCommand = nullptr;
  gmCommand_TriggerLinkedCreatures* m_triggerCommand = nullptr;
  gmKnockDownCommand* m_knockDownCommand = nullptr;
  gmShadelingDeath* m_deathCommand = nullptr;
  gmIdleCommand* m_idleCommand = nullptr;
  gmActorWeaponBallistic* m_flareWeapon = nullptr;
  gmActorWeapon* m_laserWeapon = nullptr;
  anAnimationActorNodeData* m_visionNode = nullptr;
  VisionParameters m_visionParameters;
  gmDataDrivenEffectInstance* m_visionEffect = nullptr;
  int m_burstShots = 0;
  float m_timeSinceShot = c_never;
  int m_shotsFired = 0;
  unsigned m_hoverVoice = 0;
  float m_hoverSoundDelay = c_hoverSoundDelay;
  float m_searchBeamLength = 0.0f;
  // The longest search length and beam of the sweep under way.
  float m_sweepSearchPeak = 0.0f;
  float m_sweepBeamPeak = 0.0f;
  unsigned m_beamVoice = 0;
  mlVector3D m_beamSoundPlace = mlVector3DZero;
};
