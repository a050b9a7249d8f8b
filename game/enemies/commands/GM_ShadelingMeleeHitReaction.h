// What a soldier's body does when a blow lands on it. A heavy blow knocks it back: it slides along the blow
// for 0.7 s of its knock-back animation, slowing after 0.28 s, while it turns to face where the blow came from;
// the slide stops a unit short of the edge of the walkable area. A lighter blow makes it flinch with one of
// four animations chosen by the side the blow came from. The body also asks it to choose the flinch on every
// damage it takes, so that the choice belongs to the latest hit.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/animation/GM_MeleeHitReaction.h"

#include <memory>

class gmShadelingMeleeHitReaction : public gmMeleeHitReaction {
 public:
  // Damage above this knocks back (when there is a knock-back animation).
  static constexpr float c_knockBackDamage = 32.0f;
  // A push weaker than this knocks back at the default strength along the attacker's facing.
  static constexpr float c_weakPush = 1.0f;
  static constexpr float c_defaultPush = 25.0f;
  // The slide: full speed to 0.28 s, then slowing to a stop at 0.7 s; it covers 0.49 × the strength, and
  // ends this far inside the walkable area.
  static constexpr float c_slideFullTime = 0.28f;
  static constexpr float c_slideEndTime = 0.7f;
  static constexpr float c_slideTime = 0.49f;
  static constexpr float c_slideMargin = 1.0f;
  // Each frame of the slide turns the body this fraction of the way to face the blow.
  static constexpr float c_turnFraction = 0.05f;
  static constexpr float c_noLimit = 3.4028235e37f;

  enum Mode : int { Mode_Flinch = 0, Mode_KnockBack = 1, Mode_None = 2 };

  // The owner's animations (-1: none) and the longest a flinch may last (longer ones are sped up).
  struct HitReactionData {
    int knockBackAnim = -1;
    int behindAnim = -1;
    int frontAnim = -1;
    int rightAnim = -1;
    int leftAnim = -1;
    float longestFlinch = c_noLimit;
  };

  explicit gmShadelingMeleeHitReaction(gmActorSimple* actor);

  void Update(float dt) override;
  void SnapStop() override { Stop(); }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  // The current flinch becomes the front one.
  void Initialise() override;
  bool Start(const mlVector3D& push, float damage) override;
  int ChooseHitAnimID(const mlVector3D& direction) override;
  // Ends the reaction; a knock-back cut short puts the body back on the ground.
  void Stop() override;

  HitReactionData* GetData() { return m_data.get(); }
  int GetMode() const { return m_mode; }
  const mlVector3D& GetDirection() const { return m_direction; }
  const mlQuaternion& GetFacing() const { return m_facing; }
  float GetSlideDistance() const { return m_slideDistance; }
  float GetSlideSpeed() const { return m_slideSpeed; }

 private:
  void StartKnockBack(const mlVector3D& push);
  void StartFlinch(const mlVector3D& push);
  void UpdateKnockBack(float dt);
  void UpdateFlinch(float dt);

  std::unique_ptr<HitReactionData> m_data;
  int m_mode = Mode_None;
  bool m_active = false;
  mlVector3D m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
  mlQuaternion m_facing = mlQuaternionIdentity;
  float m_slideDistance = 0.0f;
  // Holds the push strength until the slide is worked out.
  float m_slideSpeed = 0.0f;
};
