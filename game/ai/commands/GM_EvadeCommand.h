// The soldiers' evasive leap (also their dive, the seat hop of a riding soldier and the shield arm's
// unwrapping): flies the body's node along a cubic curve in three animated phases, take-off, flight and
// landing, the animations only pacing the move. The target's side of the body picks one of two mirrored
// animation sets; the flight lasts longer the farther the curve's ends lie apart; a landing below the curve's
// end continues the fall at the speed the body falls with; up to two weapons fire on the way while the body
// faces the opponent's last known place. Needs a body with a mixer.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_CommandBase.h"

#include <cstdint>

class gmActorBase;
class gmActorWeapon;
class gmAnimationTimeTrigger;

class gmEvadeCommand : public gmCommandBase {
 public:
  enum OrientationModifier : int { Modifier_None = 0, Modifier_Facing = 1, Modifier_Orientation = 2 };
  enum Phase : int { Phase_Stopped = 0, Phase_TakeOff = 1, Phase_Flight = 2, Phase_Landing = 3 };
  enum Slot : int { Slot_TakeOff = 0, Slot_Flight = 1, Slot_Landing = 2 };
  enum Set : int { Set_Left = 0, Set_Right = 1 };
  // The fade-in of the flight and landing animations.
  static constexpr float c_fastFadeIn = 0.15f;
  // The shots' cone: the horizontal facing's dot product with the way to the opponent, and the largest
  // difference of their vertical parts.
  static constexpr float c_facingCone = 0.96f;
  static constexpr float c_facingRise = 1.0f;
  // How recently the opponent's place must have been known for a shot.
  static constexpr float c_knewRecently = 0.5f;
  // Below this fall speed at the end of the flight the landing plays at its own speed.
  static constexpr float c_slowestFall = 0.01f;
  static constexpr int c_soundPriority = 5;
  // While the creature has either state it rides: it stays free of the ground after a stop.
  static constexpr std::uint64_t c_ridingStates = 0x80000000ull | 0x100000000ull;

  struct Weapon {
    gmActorWeapon* weapon = nullptr;  // not owned; null: no shots
    float timer = 0.0f;               // seconds until it may fire again
    float initialDelay = 0.0f;        // the timer at each start
  };
  struct EvadeData {
    // Per set: take-off, flight, landing animation of the owner's table; -1 for none.
    int animations[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
    // Seconds of flight for curve ends no distance apart and for ends `fullTimeDistance` apart (longer
    // distances give longer flights without limit).
    float minFlightTime = 0.3f;
    float maxFlightTime = 0.6f;
    // The nearest landing the cover goal leaps to (the command does not read it).
    float nearestLeap = 4.0f;
    float fullTimeDistance = 20.0f;
    // -1: the flight's progress is the flight animation's played fraction; otherwise its time over this.
    float arcTime = -1.0f;
    // Seconds into the landing animation at which `sound` plays (nothing without a sound).
    float triggerTime = 0.0f;
    int sound = 0;
    // How far the landing point lies below the curve's end; above 0 the landing animation goes on falling.
    float landingDrop = 0.0f;
    // Seconds over which the landing's playback speed returns to 1; 0 or less: no easing.
    float landingBlendTime = -1.0f;
    Weapon weapons[2];
  };

  explicit gmEvadeCommand(gmActorSimple* actor);
  ~gmEvadeCommand() override;

  void Update(float dt) override;
  // Ends the leap where the body is: back on the ground unless the creature rides. Nothing when stopped.
  void SnapStop() override;
  bool IsActive() override { return m_moving; }
  bool IsMoving() override { return m_moving; }
  // At registration: the landing sound's trigger on the landing animation of the set active now.
  void Initialise() override;

  // `target` picks the set (right when it is not on the left of the body); the curve's end is where the
  // flight ends. With `keepOnGround` the body stays in ground mode 1 through the flight.
  bool Start(const utCubicBezierData& path, const mlVector3D& target, OrientationModifier modifier,
             const mlQuaternion& targetOrientation, bool keepOnGround);
  void SetActiveIDSet(int set) { m_activeSet = set; }
  void Stop() { SnapStop(); }
  // The dive's leap: from `start` to `landing` with both inner points at their midpoint, facing along the
  // ground the way it leaps, on the ground.
  void StartFlatLeap(const mlVector3D& start, const mlVector3D& landing, OrientationModifier modifier);

  // The evade command `actor` holds at `commandIndex`; null for another actor or command.
  static gmEvadeCommand* OfActor(gmActorBase* actor, int commandIndex);

  EvadeData* GetData() { return m_data; }
  const EvadeData* GetData() const { return m_data; }
  const utCubicBezierData& GetPath() const { return m_path; }
  int GetActiveIDSet() const { return m_activeSet; }
  bool GetKeepOnGround() const { return m_keepOnGround; }
  float GetProgress() const { return m_progress; }
  int GetPhase() const { return m_phase; }
  OrientationModifier GetModifier() const { return m_modifier; }
  const mlQuaternion& GetTargetOrientation() const { return m_targetOrientation; }
  const mlQuaternion& GetStartOrientation() const { return m_startOrientation; }
  float GetElapsed() const { return m_elapsed; }
  float GetLandingSpeed() const { return m_landingSpeed; }
  const gmAnimationTimeTrigger* GetTrigger() const { return m_trigger; }
  // The flight time of a curve whose ends lie `distance` apart.
  float FlightTime(float distance) const;
  // Shots fired and landing sounds played since construction.
  int GetShotCount() const { return m_shots; }
  int GetSoundCount() const { return m_sounds; }

 private:
  int Anim(int slot) const { return m_data->animations[m_activeSet][slot]; }
  void PlaceNode(const mlVector3D& position);
  void StartLanding();
  void UpdateOrientation();
  void UpdateAttack(float dt);

  bool m_moving = false;
  utCubicBezierData m_path;
  int m_activeSet = Set_Left;
  bool m_keepOnGround = false;
  EvadeData* m_data;
  float m_progress = 0.0f;
  int m_phase = Phase_Stopped;
  gmAnimationTimeTrigger* m_trigger = nullptr;
  OrientationModifier m_modifier = Modifier_None;
  mlQuaternion m_targetOrientation = mlQuaternionIdentity;
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  float m_elapsed = 0.0f;
  float m_landingSpeed = 1.0f;
  int m_shots = 0;
  int m_sounds = 0;
};
