// The soldiers' turn on the spot: turns the body towards a point at the record's turn speed, playing the left
// or right turn animation (the melee turn while the creature fights in melee) scaled to the size of the turn,
// and can carry the body along a translation while it turns. A turn below 60 degrees is procedural: no
// animation, no translation. Serves bodies with a mixer and bodies without one (through the actor's own
// animation calls and the animation's controller).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/commands/GM_CommandTurn.h"

class anAnimationController;

class gmShadelingTurn : public gmCommandTurn {
 public:
  enum TurnKind : int { Kind_Procedural = 0, Kind_Animated = 2, Kind_Translation = 3 };
  // The soldiers' turn animations, set in the record by the constructor (the owner overwrites what it needs).
  static constexpr int c_defaultLeftTurnAnim = 8;
  static constexpr int c_defaultRightTurnAnim = 7;
  static constexpr int c_defaultMeleeTurnAnim = 29;
  // A smaller turn plays no animation (radians, 60 degrees).
  static constexpr float c_animatedTurnAngle = 1.0471976f;
  // The animation never plays faster than 1 / 0.75 of its own speed.
  static constexpr float c_minTimeScale = 0.75f;
  static constexpr float c_maxTimeScale = 3.4028235e37f;
  // The translation of an animated turn: this far per second of turning, towards the target.
  static constexpr float c_translationPerTurnSecond = 1.08f;
  static constexpr float c_fadeIn = 0.3f;

  explicit gmShadelingTurn(gmActorSimple* actor);

  void Update(float dt) override;
  // On a mixer body stops the three turn animations; inactive.
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}

  // Turns towards `target`. False, with nothing started (the active flag stays set), when the turn lasts less
  // than two frames.
  bool Start(const mlVector3D& target, bool keepTranslation, mlVector3D translation) override;
  // Turns towards `target` while moving by `translation`, to the side the translation ends on (`reverse`
  // plays the animation backwards and turns the other way). False while a turn animation still weighs.
  bool StartBasedOnTranslation(const mlVector3D& target, const mlVector3D& translation, bool reverse) override;
  // Stops the turn animations (mixer bodies), then SnapStop.
  void Stop() override;

  TurnKind GetTurnKind() const { return m_kind; }
  // Signed: positive turns left.
  float GetAngle() const { return m_angle; }
  const mlVector3D& GetTranslation() const { return m_translation; }
  const mlVector3D& GetTurnTarget() const { return m_target; }
  int GetTurnAnim() const { return m_turnAnim; }
  float GetElapsed() const { return m_elapsed; }
  // The time scale the turn animation was last started with.
  float GetTimeScale() const { return m_timeScale; }
  // Seconds the turn takes at the record's speed.
  float GetTurnTime() const;

 private:
  // The animation node's transform (identity without one), its forward and left axes.
  mlTransform NodeTransform() const;
  // The node's rotation and translation now, and StartCommand.
  void Begin();
  // The turn's fraction f: the start rotation turned by f x angle, at the anchor moved by f x translation.
  void Apply(float f);
  void StopTurnAnims();

  bool m_active = false;
  TurnKind m_kind = Kind_Procedural;
  mlVector3D m_target = mlVector3DZero;
  float m_angle = 0.0f;
  mlVector3D m_translation = mlVector3DZero;
  anAnimationController* m_controller = nullptr;
  float m_elapsed = 0.0f;
  mlQuaternion m_startRotation = mlQuaternionIdentity;
  mlVector3D m_anchor = mlVector3DZero;
  int m_turnAnim = -1;
  float m_timeScale = 1.0f;
};
