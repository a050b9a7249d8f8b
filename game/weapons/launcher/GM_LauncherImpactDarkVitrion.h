// The dark vitrion's pull: a sphere that grows at 20 units a second to 40 × charge, holds for the time it
// was started with, shrinks back to 1 and ends, shaking the camera throughout and dragging every creature
// that touches it towards its centre on each frame of contact, harder the deeper the creature lies.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/weapons/launcher/GM_LauncherAreaImpact.h"

class gmDataDrivenEffectHandle;

class gmLauncherImpactDarkVitrion : public gmLauncherAreaImpact {
 public:
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVectorZ;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<float> charge = 1.0f;
    gmStoredParameter<float> radius = 0.0f;
  };
  enum Phase { Phase_Growing = 0, Phase_Holding = 1, Phase_Shrinking = 2, Phase_Done = 3 };
  static constexpr float c_growthRate = 20.0f;
  static constexpr float c_endRadius = 1.0f;
  // The hit type of a creature wholly inside.
  static constexpr int c_engulfedHit = 0x1000;

  explicit gmLauncherImpactDarkVitrion(const gmDataDrivenEffectHandle* effect);
  ~gmLauncherImpactDarkVitrion() override;

  bool Update(float dt) override;
  void Reset() override;
  void Start(float duration, const mlVector3D& position, const mlQuaternion& orientation) override;
  void HitCreatureBase(const plCollisionEvent& event, gmCreatureBase* creature) override;

  int GetPhase() const { return m_phase; }
  float GetLastFrameTime() const { return m_lastFrameTime; }
  unsigned int GetVoice() const { return m_voice; }
  const ImpactBlock& GetImpactBlock() const { return m_block; }

 private:
  void StopVoice();
  void Shake(const mlVector3D& amplitude) const;

  float m_lastFrameTime = 0.0f;
  int m_phase = Phase_Done;
  float m_radiusFactor = 40.0f;
  unsigned int m_voice = 0;
  ImpactBlock m_block;
};

static_assert(gmBlockMatches<gmLauncherImpactDarkVitrion::ImpactBlock>(s_ChargingWeaponImpactEffectParametersDescription));
