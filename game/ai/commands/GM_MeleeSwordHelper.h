// What the sergeant's sword moves share: the point they aim for (the enemy's position, predicted from his
// velocity and checked against the navigation map), the blade's damage sphere (radius 2.0 at the sword point,
// 4.0 along the sword node's first axis, with a melee handler borrowed while it cuts), the blade's motion trail,
// the start voice, the impact shake and the dash blur of the body's effect switcher. Each command owns one.
//
// With every melee handler lent, a swing does no damage: the sphere stays off until the blade is next switched
// off, and the swing says so on the debug output once.
#pragma once
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_MeleeSwordPublicData.h"
#include "game/enemies/commands/GM_MeleeHitData.h"
#include "game/enemies/commands/GM_MeleeStrikeSphere.h"

#include <memory>

class gmActorSimple;
class gmAnimationMixer;
class gmAnimationTimeTrigger;
class gmCreatureBase;

class gmMeleeSwordHelper {
 public:
  using TrailNode = gmEffectInstanceNode<gmMotionTrailParameters>;

  static constexpr bool bUsePredictiveTargeting = true;
  static constexpr float c_MaxPredictiveTravelTime = 2.0f;
  static constexpr float c_attackTurnRate = 4.0f * mlPi;
  static constexpr float c_swordReach = 4.0f;
  static constexpr float c_swordRadius = 2.0f;
  static constexpr float c_groundSnapTolerance = 10.0f;
  static constexpr float c_shakeInner = 5.0f;
  static constexpr float c_shakeOuter = 9.0f;
  static constexpr float c_dashTrailLength = 20.0f;
  static constexpr float c_restTrailLength = 2.0f;
  static constexpr int c_motionBlurEffect = 5;
  // The blow of the weapon system's melee table these moves deal.
  static constexpr int c_heavyAttack = 2;

  gmMeleeSwordHelper(gmActorSimple* actor, const gmMeleeSwordCommonData* data, const char* name);
  ~gmMeleeSwordHelper();
  gmMeleeSwordHelper(const gmMeleeSwordHelper&) = delete;
  gmMeleeSwordHelper& operator=(const gmMeleeSwordHelper&) = delete;

  // Where `attacker` meets `target` leaving now at `speed`: the target's position ahead by its velocity for
  // at most 2 s, snapped to the ground; the target's present position (snapped) when that point is off the
  // navigation map or out of its pseudo line of sight.
  static mlVector3D CalculateTargetPosition(const gmCreatureBase* attacker, const gmCreatureBase* target, float speed);
  // Both the creature and the point on the navigation map, and the point in pseudo line of sight.
  static bool IsTargetPositionValid(const gmCreatureBase* creature, const mlVector3D& point);
  // The ground below `point` when found within 10 units of its height.
  static void GroundSnap(mlVector3D& point);

  // The creature's enemy interest; null without one.
  gmCreatureBase* Enemy() const;
  // The point to travel to: the enemy's (predicted at `speed`), `standOff` towards the body, snapped; false
  // when it is not valid (or there is no enemy), `point` unchanged then.
  bool ChooseTargetPoint(float speed, float standOff, mlVector3D& point) const;
  // The start of a move's travel: `point` the body's position, then the chosen target point (ChooseTargetPoint),
  // and one debug line "<verb> for (x, y, z)", ", not valid" added when it is not; whether it is valid.
  bool AimMove(const char* verb, float speed, float standOff, mlVector3D& point) const;
  // The target taken afresh in the middle of a move: `point` replaced when the new one is valid, else kept,
  // the body turned towards it.
  void Retarget(float speed, float standOff, mlVector3D& point, float dt) const;
  // Turns the body about Z towards `point` at the attack turn rate.
  void TurnTowards(const mlVector3D& point, float dt) const;

  // Once per command: the sword node of the body's animation actor.
  void LookUpSwordNode();
  // The blade's point in the world; false without the sword node.
  bool SwordPoint(mlVector3D& out) const;
  // The blade cuts: on at the sword point with a handler for blow `attack`, or, already on, swept there.
  // A body without a creature is fatal.
  void SwordOn(int attack);
  // The sphere off and its handler given back.
  void SwordOff();
  bool IsSwordOn() const { return m_sphere.IsOn(); }
  // The blow of the weapon system's melee table the present (or last) swing was meant to deal; -1 before any.
  int GetSwingAttack() const { return m_swingAttack; }
  // Whether the present swing found every handler lent.
  bool IsSwingSpent() const { return m_swingSpent; }
  const gmMeleeStrikeSphere& GetSphere() const { return m_sphere; }
  // The shake of the impact at the sword point (none for a strength of 0 or less).
  void ImpactShake() const;
  void PlayStartSound() const;

  // A node from the pool, started, when the record draws a trail.
  void TakeTrail();
  // The trail's edge points on the blade and an intensity of clamp(2 (1 - progress), 0, 1).
  void FeedTrail(float progress);
  // The node ended and given back.
  void ReturnTrail();
  TrailNode* GetTrailNode() const { return m_trail; }

  // One frame of the dash's motion blur on the body's effect switcher, and the switcher back at rest.
  void DashBlur() const;
  void RestoreDashBlur() const;
  void UpdateEffectSwitcher() const;

  int CreatureId() const;

  // What every one of the sergeant's moves does with its body's mixer and triggers. The body's mixer; a body
  // without one is fatal (the move's name on the debug output).
  static gmAnimationMixer& MixerOf(const gmActorSimple& actor, const char* name);
  // A trigger on animation `anim` at `time`; null for an animation the mixer has not (it counts as fired).
  static std::unique_ptr<gmAnimationTimeTrigger> MakeTrigger(gmAnimationMixer& mixer, int anim, float time);
  static void Arm(gmAnimationTimeTrigger* trigger);
  // Advances the trigger and tells whether it has fired.
  static bool Fired(gmAnimationTimeTrigger* trigger);
  // The animation started with the moves' start description.
  static void StartAnim(gmAnimationMixer& mixer, int anim);
  // `elapsed` as a fraction of the animation's length (1 for one of no length).
  static float Progress(const gmAnimationMixer& mixer, int anim, float elapsed);
  // When `anim` ends within `dt`: it stops, `next` starts, and true.
  static bool FinishInto(gmAnimationMixer& mixer, int anim, int next, float dt);
  // A state outside the move's table is fatal.
  [[noreturn]] static void BadState(const char* name, int state);
  // "<name>: <creature> " and the formatted text, one line on the debug output.
  void Say(const char* format, ...) const __attribute__((format(printf, 2, 3)));

 private:
  gmActorSimple* m_actor;
  const gmMeleeSwordCommonData* m_data;
  const char* m_name;
  gmMeleeHitData m_hit;
  gmMeleeStrikeSphere m_sphere;
  TrailNode* m_trail = nullptr;
  // No handler could be had this swing.
  bool m_swingSpent = false;
  int m_swingAttack = -1;
};
