// The scrambler's sphere: it grows from 1 unit at 50 units a second to 25, scrambling (hit type 0x400, no
// damage) every creature inside it on each contact, and humming until its effect has finished.
#pragma once
#include "game/weapons/explosions/GM_BlastEffectParameters.h"
#include "game/weapons/launcher/GM_LauncherAreaImpact.h"

class gmDataDrivenEffectHandle;

class gmLauncherImpactScrambler : public gmLauncherAreaImpact {
 public:
  static constexpr float c_startRadius = 1.0f;
  static constexpr float c_growthRate = 50.0f;
  static constexpr float c_maxRadius = 25.0f;

  explicit gmLauncherImpactScrambler(const gmDataDrivenEffectHandle* effect);
  ~gmLauncherImpactScrambler() override;

  // Grows; the collision goes off past 25; false once the effect has finished.
  bool Update(float dt) override;
  void Reset() override;
  void Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) override;
  void HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) override;

  unsigned int GetVoice() const { return m_voice; }
  const gmBlastEffectParameters& GetEffectBlock() const { return m_block; }

 private:
  void StopVoice();

  unsigned int m_voice = 0;
  gmBlastEffectParameters m_block;
};
