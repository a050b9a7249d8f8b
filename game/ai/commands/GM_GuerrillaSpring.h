// The guerrilla's leap to a point: its leap animation plays from its start while the body moves in a straight
// line from where it stood to the target, over the stretch of the animation's play fraction its data gives,
// turning from its old facing to the target facing by the same parameter or by its square root (the turn then
// runs ahead of the move). Once the animation's length has passed the body stands exactly at the target with
// the target facing and the spring ends. While it leaps the body is free of the ground (ground mode 0); it is
// put back on the ground (1) at the end. A spring started while one runs starts again from where the body is.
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
  void Initialise() override {}

  // False, changing nothing, for a leap the data has no entry for.
  bool Start(const mlVector3D& position, const mlQuaternion& orientation, int animation);

  // The travel parameter (0 to 1) at `fraction` of the animation, and the turn parameter of that.
  static float TravelParameter(const gmGuerrillaSpringStaticData::TranslationPair& t, float fraction);
  static float TurnParameter(const gmGuerrillaSpringStaticData::TranslationPair& t, float travel);

  bool IsSpringing() const { return m_active; }
  int GetSpringType() const { return m_animation; }
  const mlVector3D& GetTarget() const { return m_toPosition; }
  float GetElapsed() const { return m_timer; }

 private:
  // The animation's length, and its play fraction (the time over the length without a mixer); 0 when the
  // body has no such animation.
  float Length() const;
  float Fraction() const;

  const gmGuerrillaSpringStaticData* m_data;
  gmGuerrillaSpringStaticData::TranslationPair m_pair;
  mlVector3D m_fromPosition = mlVector3DZero;
  mlVector3D m_toPosition = mlVector3DZero;
  mlQuaternion m_fromOrientation = mlQuaternionIdentity;
  mlQuaternion m_toOrientation = mlQuaternionIdentity;
  float m_timer = 0.0f;
  bool m_active = false;
  int m_animation = -1;
};
