// What the robot's movement states ask of the robot and its creature: change the state, run the motion
// shaders, place the body, the camera, the animation states by name, the ground under the creature, its
// targets and its damage, the character's tuning. This base answers as a robot standing alone would: it keeps
// its own place and state index, finds no ground below z 0 and no target, plays no animation and notes the
// hooks in the call record. The actor's host forwards to the actor and its creature; tests put the states on
// a host of their own.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"

#include <cstdint>

class gmActorTurretManned;
class gmAnimationControllerRagdoll;
class gmCreatureBase;
class gmDamageDetails;
class gmGizmiteAbility;
class gmSidekickActor;
class gxSceneNode;
class mlTransform;
class reCar;
struct gmMorphonData;

class gmMorphonStateHost {
 public:
  // The planted foot the foot-slip shader is told of.
  enum Foot : int { Foot_None = -1, Foot_Right = 0, Foot_Left = 1 };

  gmMorphonStateHost() = default;
  virtual ~gmMorphonStateHost() = default;
  gmMorphonStateHost(const gmMorphonStateHost&) = delete;
  gmMorphonStateHost& operator=(const gmMorphonStateHost&) = delete;

  // The actor: its movement state and motion shaders.
  virtual void SetState(int state) { m_state = state; }
  virtual int GetCurrentState() const { return m_state; }
  virtual void StartMotionShader(int) {}
  virtual void StopMotionShader(int) {}
  // The foot-slip shader (motion shader 0): the planted foot, its weight and pin strength, and a pause of its
  // correction until the next plant.
  virtual void SetFootDown(int, bool) {}
  virtual void SetFootSlipWeight(float) {}
  virtual void SuspendFootSlip() {}

  // The body: where it stands and how it is turned.
  virtual mlVector3D GetPosition() const { return m_position; }
  virtual mlQuaternion GetOrientation() const { return m_orientation; }
  virtual void SetPlacement(const mlVector3D& position, const mlQuaternion& orientation) {
    m_position = position;
    m_orientation = orientation;
  }
  // The player's camera script for the robot (only for a robot a player controls).
  virtual void SetCameraScript(int, float) {}
  // The player's camera kept out of the collision scene (only for a robot a player controls).
  virtual void SetCameraClipping(bool) {}
  // The orientation of the player's camera (the identity without a player).
  virtual mlQuaternion CameraOrientation() const { return mlQuaternionIdentity; }
  // A sphere of `radius` swept from `start` to `end` through the level's geometry, the surfaces of
  // `ignoreMask` left out: on a hit, its normal and the surface bits of what was hit. This base has no level.
  virtual bool SweepLevel(const mlVector3D&, const mlVector3D&, float, int, mlVector3D&, unsigned int&) const {
    return false;
  }
  // How the vegetation's sprites are drawn (0 or 1): the ecosystem's drawing method.
  virtual void SetSpriteDrawingMethod(int method);

  // Animation states of the robot's instruments, by name.
  virtual void FadeInAnimation(const char*, float) {}
  virtual void FadeOutAnimation(const char*) {}
  virtual void SetAnimationPercent(const char*, float) {}
  // The state of that name, added when the figure's instruments have none: on the root instrument ("GOD")
  // and/or the gun arm ("GunArm") with the animation of its name, its speed, playback type, priority, mix type
  // and weight (the last two left as they are when negative).
  virtual void AddAnimation(const char*, bool, bool, float, int, float, int = -1, float = -1.0f) {}
  // More of a state's set-up, whether added or found: its automatic fade-out `tweenOut` seconds before its end
  // (none when negative), the priority of its animations among the model's controllers (left when negative),
  // and the movement data's neutral state as the one it fades with (when `neutral`).
  virtual void SetAnimationDetails(const char*, float, float, bool) {}
  // The state's percent follows the movement data's neutral state every frame (the stride of a locomotion cycle).
  virtual void SynchroniseAnimationToNeutral(const char*) {}
  // More of the states: the state's percent (0 when the figure has none), whether it is in control (faded
  // in and wanting to be), whether it ends within `dt`; its speed and direction; a fade-out over a time.
  virtual float GetAnimationPercent(const char*) const { return 0.0f; }
  // The state's time in seconds (0 when the figure has none).
  virtual float GetAnimationTime(const char*) const { return 0.0f; }
  virtual bool AnimationInControl(const char*) const { return false; }
  virtual bool AnimationFinishesWithin(const char*, float) const { return false; }
  virtual void SetAnimationPlayback(const char*, float, bool) {}
  virtual void FadeOutAnimationOver(const char* name, float) { FadeOutAnimation(name); }
  // The actor's effect and sound hooks ("JumpLiftOff", "JumpLand", "StartSkid" ...) at its position; this
  // base, with no actor, shows none.
  virtual void Hook(const char* name);
  // The boost jump's flames ("BoostJumpStartAt", "BoostJumpingAt", "BoostJumpStopAt") with the jump's
  // intensity (0 to 1); this base passes Hook(name).
  virtual void HookBoostJump(const char* name, float intensity);
  // Hooks at a place ("StartGlideAt", "StopGlideAt", "FootDownAt", "FootDownHardAt", "TransformToVehicleAt",
  // "TransformToRobotAt", "DashAt" ...), the glide's own, the jet pack's engines and the car's wheels. This
  // base passes each as Hook(name).
  virtual void HookAt(const char* name, const mlVector3D& position);
  virtual void HookUpdateGlideAt(const mlVector3D& position, const mlVector3D& velocity);
  virtual void HookGliderWingtip(const mlVector3D& tip, const mlVector3D& wing, float intensity, int side,
                                 const mlVector3D& velocity);
  virtual void HookGlideEngine(int engine, const mlTransform& world, float thrust);
  virtual void HookWheelDownAt(int wheel, const mlVector3D& position);

  // The props the packs move (their models' scene nodes); null until the robot carries them.
  virtual gxSceneNode* GetJetPackProp() const { return nullptr; }
  virtual gxSceneNode* GetGlidePackProp() const { return nullptr; }
  // A node of the robot's model in the world; false when the model has none.
  virtual bool NodeWorldPosition(const char*, mlVector3D&) const { return false; }
  // The pad's vibration action (6 light, 7 heavy shot) for player 0, and the player's view shaken along `axis`
  // with the high-frequency parameters. This base, with no controller or view, does neither.
  virtual void Vibrate(int action);
  virtual void ShakeCamera(const mlVector3D& axis);
  // The aim: the third-person camera's pivot, the companions' weapon ranges in slots 0 and 1 (−1 for none),
  // the first hit along a line (false when none: `point` is then the end), the creature's target.
  virtual mlVector3D CameraPivot() const { return GetPosition(); }
  virtual float WeaponRange(int) const { return -1.0f; }
  virtual bool LineHitsLevel(const mlVector3D&, const mlVector3D& end, mlVector3D& point) const {
    point = end;
    return false;
  }
  // The first creature's body the line meets (enemy body and hit-location materials only): the point, and the
  // creature's target position when it gives one. False when none.
  virtual bool LineHitsCreature(const mlVector3D&, const mlVector3D&, mlVector3D&, mlVector3D&, bool&) const {
    return false;
  }
  // The creature the last line met becomes the player's target (false: no target).
  virtual void SetTarget(bool) {}
  // The vehicle form: the creature's car (null without one), the collision of the robot, its shaders.
  virtual reCar* GetCar() const { return nullptr; }
  virtual void EnableCollision(bool, bool) {}
  virtual void StopAllMotionShaders() {}
  // Whether the ground lies right under the feet (0.01 at most).
  virtual bool GroundImmediatelyUnder() const { return HeightAboveGround() <= 0.01f; }

  // The creature: the ground below its feet, standing height, targets, damage.
  virtual float HeightAboveGround() const { return m_position.z; }
  bool GroundUnder() const { return HeightAboveGround() <= 1.5f; }
  virtual void SetPlayerHeight(bool, bool) {}
  virtual bool AvailableTarget(float, float, float, bool) const { return false; }
  virtual float GetZoomFactor() const { return 1.0f; }
  virtual void SetZoomFactor(float) {}
  // The creature carried along by what it stands on.
  virtual void AdjustForStandingOnDynamicObjects(bool) {}
  // The melee: a blow's damage (the weapon system's of melee type 0, the final-hit flag on the combo's last
  // blow, times the player's melee bonus); the damage sphere (radius 2.5, the player's melee-weapon material)
  // switched on at a place with the damage handler reserved and filled (aim direction, hit index), moved along
  // with the striking node, and switched off with the handler released; the aim's direction. This base rates
  // the blow without a bonus (0 without the weapon system or its tuning of the attack) and, having no body in
  // the collision, strikes nothing.
  virtual float MeleeDamage(bool finalHit) const;
  virtual void MeleeSphereOn(const mlVector3D& position, const mlVector3D& direction, int hit, float damage);
  virtual void MeleeSphereMove(const mlVector3D& position, const mlVector3D& direction);
  virtual void MeleeSphereOff();
  virtual mlVector3D AimDirection() const { return mlVector3D(1.0f, 0.0f, 0.0f); }
  // The combo under way, told to the creature so that those it strikes know its last blow: its length in blows
  // while the melee state runs, 0 when none runs. This base has no creature to tell.
  virtual void SetMeleeComboLength(int) {}
  // The impact hooks of a blow: the swing each frame, the impact at a place with its direction.
  virtual void HookMeleeImpactAt(const mlVector3D& position, const mlVector3D& direction, bool firstImpact);
  // The ecosystem's primary fade of the vegetation near the camera, while it runs (off while looking).
  virtual void EnablePrimaryFade(bool enable);
  // Whether the character's companions of the episode include `id`.
  virtual bool HasGizmite(std::uint64_t id) const;
  // The level's active warp gate: its place and its X axis; false when there is none.
  virtual bool ActiveWarpGate(mlVector3D& position, mlVector3D& xAxis) const;
  // The warp-out's framing (letterbox bars in over 0.5 s, the HUD of view 0 down to components 0x90), the
  // episode's mission status, the character's energy refilled, and the warp-in's resets of the incidental
  // objects and of the gate it came through.
  virtual void FrameWarpOut();
  virtual void SetMissionStatus(int status);
  virtual void RefillEnergy();
  virtual void ResetForWarpIn();
  virtual void TakeDamage(const gmDamageDetails&) {}
  // Whether a creature lies under the feet (the combined ground result's), and the state a ride on it
  // starts (jet bike 22, turret 23), −1 when it offers none.
  virtual bool CreatureUnderFeet() const { return false; }
  virtual int MountCreatureUnderFeet() { return -1; }
  // The manned turret in the movement data's turret link: its body (null without a link, or while the
  // turret has no body), and the turret given back to its own control (the link itself stays for the caller
  // to clear).
  virtual gmActorTurretManned* TurretActor(const gmMorphonData& data) const;
  virtual void ReleaseTurret(const gmMorphonData& data);
  // The landing's mount: a manned-turret creature ready for the player is linked in `data` and handed to the
  // player. The turret state (23) to change to, or -1 (any other creature, or none).
  static int MountTurret(gmMorphonData& data, gmCreatureBase* creature);
  static constexpr int c_stateTurret = 23;
  // The same for a jet-bike creature: linked in the movement data's jet-bike link and handed to the player;
  // the jet-bike state (22), or -1.
  static int MountJetBike(gmMorphonData& data, gmCreatureBase* creature);
  static constexpr int c_stateJetBike = 22;
  // Whether the companion in slot 2 is the boost jump; whether a glide may start here.
  virtual bool HasBoostJump() const { return false; }
  virtual bool IsGlideLegal() const { return true; }
  // The companions' questions, which the actor passes to its current state: may one be used, may it pulse
  // (a pulse or a change of it, with its flags), may it recharge. This base allows all three.
  virtual bool AllowGizmite(std::uint64_t) { return true; }
  virtual bool PulseGizmite(std::uint64_t, std::uint32_t) { return true; }
  virtual bool RechargeGizmite(std::uint64_t) { return true; }

  // The ragdoll states: the model's ragdoll controller (null without one), the state left last, the default
  // shaders, the instrument actor advanced, held (its states faded out) or let go, the limbs' controllers off
  // or on (fading in over a time), the vehicle form's body parts shown or hidden, the centre offset of the
  // hit-location model, the screen's filter level, the death sequence's screen, the game's time scales
  // (0 player, 1 world), the frame time on the unscaled clock, the ability of the slot holding a companion,
  // the creature's render effect, its maximum health, the sidekick. This base keeps nothing.
  virtual gmAnimationControllerRagdoll* RagdollController() const { return nullptr; }
  virtual int GetPreviousState() const { return -1; }
  virtual void StartDefaultMotionShaders() {}
  virtual void AdvanceAnimation(float) {}
  virtual void SuspendAnimation(bool) {}
  virtual void LimbControllers(bool, float) {}
  virtual void ShowVehicleBody(bool) {}
  virtual mlVector3D CollisionCentreOffset() const { return mlVector3DZero; }
  // The centre of the robot's collision model (the hit-location model) where the robot stands now.
  virtual mlVector3D CollisionModelCentre() const { return GetPosition() + CollisionCentreOffset(); }
  virtual void LensFilterLevel(float, float) {}
  virtual void BeginDeathSequenceScreen() {}
  virtual void RequestTimeScale(int, float) {}
  virtual float UnscaledTimeStep(float dt) const { return dt; }
  virtual gmGizmiteAbility* FindGizmite(std::uint64_t) const { return nullptr; }
  virtual void SetRenderEffect(int) {}
  virtual float MaxHealth() const { return 100.0f; }
  virtual gmSidekickActor* GetSidekick() const { return nullptr; }

  // The character's tuning: the meta game's record of the data's character, or the defaults.
  virtual const gmMetaGameHeliantStaticData& Character(const gmMorphonData& data) const;

  // The host of `data`, or one that answers for none.
  static gmMorphonStateHost& Of(const gmMorphonData& data);

 private:
  int m_state = -1;
  mlVector3D m_position = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
};
