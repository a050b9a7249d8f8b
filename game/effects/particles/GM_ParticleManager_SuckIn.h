// Streaks that fly in from a distance to a centre point and fade in on the way. A particle's position holds
// its offset P from the centre, its velocity its half width W; its place depends on its age only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/particles/GM_ParticleManager.h"
#include "graphics/device/GX_Color.h"

class gmParticleManager_SuckIn : public gmParticleManager {
 public:
  gmParticleManager_SuckIn();
  ~gmParticleManager_SuckIn() override;

  // Draws whenever in use, as one set of triangle strips; the render-requested flag is not read.
  void Render() override;
  void RenderLoop(gxRenderDevicePrimitive* primitive) override;
  // Nothing: the drawn place follows from the age.
  void CalculatePosition(gmParticleBase& particle, float dt) override;

  // How far out, in multiples of P, a streak starts.
  void SetDistance(float distance) { m_distance = distance; }
  void SetPeakAlpha(float alpha) { m_peakAlpha = alpha; }
  // Fraction of life at which the fade-in ends, and the alpha gained per unit of age before it.
  void SetRampEnd(float rampEnd) { m_rampEnd = rampEnd; }
  void SetRampRate(float rate) { m_rampRate = rate; }
  void SetColour(const gxColor& colour) { m_colour = colour; }
  // The point the streaks fly to.
  void SetCentre(const mlVector3D& centre) { m_centre = centre; }
  float GetDistance() const { return m_distance; }
  float GetPeakAlpha() const { return m_peakAlpha; }
  float GetRampEnd() const { return m_rampEnd; }
  float GetRampRate() const { return m_rampRate; }
  const gxColor& GetColour() const { return m_colour; }
  const mlVector3D& GetCentre() const { return m_centre; }

 private:
  float m_distance;
  float m_peakAlpha;
  float m_rampEnd;
  float m_rampRate;
  gxColor m_colour;
  mlVector3D m_centre;
};
