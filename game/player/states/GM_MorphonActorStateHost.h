// The host the robot's actor gives its movement states: its state machine and motion shaders, its body's
// place, its camera request and the animation states of its instrument actor (those its figure has), the
// ground its movement data's probe found, and its creature's zoom, targets and damage.
#pragma once
#include "game/player/effects/GM_MorphonEffectHooks.h"
#include "game/player/GM_MorphonMeleeSphere.h"
#include "game/player/states/GM_MorphonStateHost.h"

class gmMorphonActor;
class hiState;

class gmMorphonActorStateHost : public gmMorphonStateHost {
 public:
  // The camera shake of a player-controlled landing, along Z.
  static constexpr float c_landingShake = 0.05f;
  // The death sequence's screen tint: the player's death filter fades to full level at 40 s per unit of level.
  static constexpr float c_deathFilterTimePerUnit = 40.0f;

  explicit gmMorphonActorStateHost(gmMorphonActor& actor) : m_actor(actor) {}

  void SetState(int state) override;
  int GetCurrentState() const override;
  void StartMotionShader(int index) override;
  void StopMotionShader(int index) override;
  // To the foot-slip shader: the planted foot, its pin strength's target, the pin released.
  void SetFootDown(int foot, bool hard) override;
  void SetFootSlipWeight(float weight) override;
  void SuspendFootSlip() override;
  bool NodeWorldPosition(const char* name, mlVector3D& out) const override;
  reCar* GetCar() const override;
  void EnableCollision(bool enable, bool gliding) override;
  void StopAllMotionShaders() override;
  float GetAnimationPercent(const char* name) const override;
  bool AnimationInControl(const char* name) const override;
  bool AnimationFinishesWithin(const char* name, float dt) const override;
  void SetAnimationPlayback(const char* name, float speed, bool reverse) override;
  void FadeOutAnimationOver(const char* name, float time) override;
  void Vibrate(int action) override;
  // Noted as the base does, and added to the shake script of the player's view with the high-frequency
  // shake parameters.
  void ShakeCamera(const mlVector3D& axis) override;
  // The player's third-person camera pivot (the robot's place without a player's creature).
  mlVector3D CameraPivot() const override;
  // The range of the weapon companion in the slot; −1 for any other companion or none.
  float WeaponRange(int slot) const override;
  // The level's geometry (its scene types, the torso's ignored surfaces left out).
  bool LineHitsLevel(const mlVector3D& start, const mlVector3D& end, mlVector3D& point) const override;
  // The nearest collision entity (or hit location) of types 0x68 on the line, the robot's own left out; it
  // counts when its material is an enemy body or hit location (0xE8), and its creature is remembered for
  // SetTarget.
  static constexpr int c_aimEntityTypes = 0x68;
  static constexpr int c_aimCreatureMaterials = 0xE8;
  bool LineHitsCreature(const mlVector3D& start, const mlVector3D& end, mlVector3D& point,
                        mlVector3D& targetPosition, bool& hasTargetPosition) const override;
  // The creature the last line met becomes the player's creature's target; false clears it.
  void SetTarget(bool hit) override;
  mlVector3D GetPosition() const override;
  mlQuaternion GetOrientation() const override;
  void SetPlacement(const mlVector3D& position, const mlQuaternion& orientation) override;
  void SetCameraScript(int type, float blendTime) override;
  void SetCameraClipping(bool clip) override;
  // The player's camera (the identity without a player).
  mlQuaternion CameraOrientation() const override;
  // The level's geometry (its scene types) with the given surfaces left out.
  bool SweepLevel(const mlVector3D& start, const mlVector3D& end, float radius, int ignoreMask, mlVector3D& normal,
                  unsigned int& surface) const override;
  void AddAnimation(const char* name, bool root, bool gunArm, float speed, int playbackType, float priority,
                    int mixType, float weight) override;
  void SetAnimationDetails(const char* name, float tweenOut, float animationPriority, bool neutral) override;
  void SynchroniseAnimationToNeutral(const char* name) override;
  void FadeInAnimation(const char* name, float time) override;
  void FadeOutAnimation(const char* name) override;
  void SetAnimationPercent(const char* name, float percent) override;
  // The movement data's combined ground result: its height below the feet.
  float HeightAboveGround() const override;
  // Down (along the up vector) onto the ground the probe found; the air time ends.
  void SetPlayerHeight(bool asVelocity, bool followObject) override;
  bool AvailableTarget(float range, float maxAngle, float maxElevation, bool useCamera) const override;
  float GetZoomFactor() const override;
  void SetZoomFactor(float zoom) override;
  float GetAnimationTime(const char* name) const override;
  mlVector3D AimDirection() const override;
  // The weapon system's blow times the meta game's melee bonus when the creature has a player; the damage
  // sphere of the creature on the striking node.
  float MeleeDamage(bool finalHit) const override;
  void MeleeSphereOn(const mlVector3D& position, const mlVector3D& direction, int hit, float damage) override;
  void MeleeSphereMove(const mlVector3D& position, const mlVector3D& direction) override;
  void MeleeSphereOff() override;
  // The creature's melee combo under way.
  void SetMeleeComboLength(int hits) override;
  const gmMorphonMeleeSphere& GetMeleeSphere() const { return m_meleeSphere; }
  void AdjustForStandingOnDynamicObjects(bool asVelocity) override;
  void TakeDamage(const gmDamageDetails& damage) override;
  bool IsGlideLegal() const override;
  // A creature's collision entity in the combined ground result.
  bool CreatureUnderFeet() const override;
  // A jet bike or a manned turret under the feet that is ready for the player: linked in the movement data,
  // handed to the player, and the ride's state (jet bike 22, turret 23) to change to.
  int MountCreatureUnderFeet() override;
  // The actor's AllowGizmite, PulseGizmite and RechargeGizmite.
  bool AllowGizmite(std::uint64_t id) override;
  bool PulseGizmite(std::uint64_t id, std::uint32_t flags) override;
  bool RechargeGizmite(std::uint64_t id) override;
  // The ragdoll states' needs of the actor, its model, the game and the screen.
  gmAnimationControllerRagdoll* RagdollController() const override;
  int GetPreviousState() const override;
  void StartDefaultMotionShaders() override;
  void AdvanceAnimation(float dt) override;
  void SuspendAnimation(bool suspend) override;
  void LimbControllers(bool on, float fadeTime) override;
  void ShowVehicleBody(bool show) override;
  void LensFilterLevel(float target, float timePerUnit) override;
  void BeginDeathSequenceScreen() override;
  void RequestTimeScale(int scale, float value) override;
  float UnscaledTimeStep(float dt) const override;
  gmGizmiteAbility* FindGizmite(std::uint64_t id) const override;
  void SetRenderEffect(int effect) override;
  float MaxHealth() const override;
  gmSidekickActor* GetSidekick() const override;
  // The sound hooks of the states and shaders (each still noted as the base notes it).
  void Hook(const char* name) override;
  void HookAt(const char* name, const mlVector3D& position) override;
  void HookUpdateGlideAt(const mlVector3D& position, const mlVector3D& velocity) override;
  // The glide's contrails and the jet pack's booster flames.
  void HookGliderWingtip(const mlVector3D& tip, const mlVector3D& wing, float intensity, int side,
                         const mlVector3D& velocity) override;
  void HookGlideEngine(int engine, const mlTransform& world, float thrust) override;
  void HookWheelDownAt(int wheel, const mlVector3D& position) override;
  void HookMeleeImpactAt(const mlVector3D& position, const mlVector3D& direction, bool firstImpact) override;
  // The flames at the "LFoot" and "RFoot" nodes (the boost nozzles), and the smoke on the ground under the
  // robot when the jump starts.
  void HookBoostJump(const char* name, float intensity) override;
  // The boost-jump companion rides in slot 2.
  bool HasBoostJump() const override;
  // The melee effects' character-and-companion value: the melee weapon or the melee enhance in any slot; −1
  // with neither. And the blow the melee state is at (−1 outside it).
  int MeleeEffectType() const;
  int CurrentMeleeHit() const;
  // The swing trail of the blow's striking node (from the node it hangs on), with a melee companion.
  void HookMeleeSwing();
  // The leg-move sounds of the frame's stride, from the stride before the frame's states ran.
  void HookStride(float previousStride);
  // The vehicle form's contacts of this step: their impacts, knocks and pad rumbles (in the vehicle form only).
  void HookCarCollision();
  gmMorphonEffectHooks& GetEffectHooks() { return m_effectHooks; }
  // The actor's prop models (null until loaded).
  gxSceneNode* GetGlidePackProp() const override;
  gxSceneNode* GetJetPackProp() const override;

 private:
  // The instrument actor's state of that name; null when the figure has none.
  hiState* Animation(const char* name) const;

  gmMorphonActor& m_actor;
  gmMorphonEffectHooks m_effectHooks;
  // The creature the last LineHitsCreature met; null when it met none.
  mutable gmCreatureBase* m_lineCreature = nullptr;
  gmMorphonMeleeSphere m_meleeSphere;
};
