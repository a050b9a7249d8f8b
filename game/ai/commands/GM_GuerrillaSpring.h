// The guerrilla's leap to a point: its leap animation plays while the body moves in a straight line from where
// it stood to the target, over the stretch of the animation its data gives, turning from its old facing to the
// target facing by the same parameter (or by its square root for an easing leap). Once the animation's length
// has passed the body stands exactly at the target with the target facing and the spring ends. While it leaps
// the body is free of the ground (ground mode 0); it is put back on the ground at the end.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/commands/GM_GuerrillaSpringStaticData.h"

class gmGuerrillaSpring : public gmCommandBase {
 public:
  // The data is the actor type's.
  gmGuerrillaSpring(gmActorSimple* actor, const gmGuerrillaSpringStaticData* data) : gmCommandBase(actor), m_data(data) {}

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  bool Interruptable() override { return false; }
  void Initialise() override {}

  // False, changing nothing, for a leap the data has no entry for.
  bool Start(const mlVector3D& target, const mlQuaternion& heading, int springType);

  // The travel parameter (0 to 1) at `fraction` of the animation, and the turn parameter of that.
  static float TravelParameter(const gmGuerrillaSpringStaticData::Translation& t, float fraction);
  static float TurnParameter(const gmGuerrillaSpringStaticData::Translation& t, float travel);

  bool IsSpringing() const { return m_active; }
  int GetSpringType() const { return m_type; }
  const mlVector3D& GetTarget() const { return m_target; }
  float GetElapsed() const { return m_elapsed; }

 private:
  // The animation's length; 0 when the body has no such animation.
  float Length() const;
  void Finish();

  const gmGuerrillaSpringStaticData* m_data;
  gmGuerrillaSpringStaticData::Translation m_translation;
  mlVector3D m_start = mlVector3DZero;
  mlVector3D m_target = mlVector3DZero;
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  mlQuaternion m_targetOrientation = mlQuaternionIdentity;
  float m_elapsed = 0.0f;
  int m_type = -1;
  bool m_active = false;
};
