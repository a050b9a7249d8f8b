// The soldiers' evasive leap (also their dive and the shield arm's unwrapping): flies the body along a cubic
// curve to a landing point, turning it as the modifier says. Least form (see gmRecordedCommand); it keeps
// the arguments of its last start.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "game/ai/commands/GM_RecordedCommand.h"

class gmActorBase;

class gmEvadeCommand : public gmRecordedCommand {
 public:
  enum OrientationModifier : int { Modifier_None = 0, Modifier_Facing = 1, Modifier_Orientation = 2 };
  // How near and how far a leap may land (the cover goal reads them).
  struct Settings {
    float minDistance = 4.0f;
    float maxDistance = 20.0f;
  };

  explicit gmEvadeCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmEvadeCommand") {}
  void Start(const utCubicBezierData& curve, const mlVector3D& landing, OrientationModifier modifier,
             const mlQuaternion& orientation, bool flag);
  void Stop();
  // A flat leap from `start` to `landing`: the curve's apex is its midpoint, not raised, and the body faces
  // along the ground towards the landing.
  void StartFlatLeap(const mlVector3D& start, const mlVector3D& landing, OrientationModifier modifier);

  // The evade command `actor` holds at `commandIndex`; null for another actor or command.
  static gmEvadeCommand* OfActor(gmActorBase* actor, int commandIndex);

  // Raised onto every evade's landing point (shared by all evade commands; 0 unless set).
  static inline float s_landingHeightOffset = 0.0f;

  const utCubicBezierData& GetCurve() const { return m_curve; }
  const mlVector3D& GetLanding() const { return m_landing; }
  OrientationModifier GetModifier() const { return m_modifier; }
  const mlQuaternion& GetOrientation() const { return m_orientation; }
  Settings& GetSettings() { return m_settings; }

 private:
  Settings m_settings;
  utCubicBezierData m_curve;
  mlVector3D m_landing = mlVector3DZero;
  OrientationModifier m_modifier = Modifier_None;
  mlQuaternion m_orientation = mlQuaternionIdentity;
};
