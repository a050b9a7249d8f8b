// Particles drawn as flat textured squares in the world's x-y plane that grow, run from a start to an end
// colour and fade in to a peak and out again; they slide in x and y only.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/particles/GM_ParticleManager.h"

class gmParticleManager_Plane : public gmParticleManager {
 public:
  gmParticleManager_Plane();
  ~gmParticleManager_Plane() override;

  // Draws whenever in use, as one set of triangle strips; the render-requested flag is not read.
  void Render() override;
  void RenderLoop(gxRenderDevicePrimitive* primitive) override;
  // x and y follow the velocity; z stays.
  void CalculatePosition(gmParticleBase& particle, float dt) override;

  // age x rise rate before the peak time, peak alpha - fall rate x (age - peak time) from it on.
  float CalculateAlpha(gmParticleBase* particle) const;
  // One square of half edge size about the centre as a four-vertex strip.
  void AddQuad(gxRenderDevicePrimitive* primitive, const mlVector3D& centre, float size, unsigned int colour) const;

  // Half the edge of a square at age 0, and end minus start.
  void SetStartSize(float size) { m_startSize = size; }
  void SetSizeGrowth(float growth) { m_sizeGrowth = growth; }
  void SetStartColour(unsigned int colour) { m_startColour = colour; }
  void SetEndColour(unsigned int colour) { m_endColour = colour; }
  void SetPeakAlpha(float alpha) { m_peakAlpha = alpha; }
  // Fraction of life at which alpha peaks.
  void SetPeakTime(float time) { m_peakTime = time; }
  void SetRiseRate(float rate) { m_riseRate = rate; }
  void SetFallRate(float rate) { m_fallRate = rate; }
  float GetStartSize() const { return m_startSize; }
  float GetSizeGrowth() const { return m_sizeGrowth; }
  const mlVector3D& GetAxisU() const { return m_axisU; }
  const mlVector3D& GetAxisV() const { return m_axisV; }
  unsigned int GetStartColour() const { return m_startColour; }
  unsigned int GetEndColour() const { return m_endColour; }
  float GetPeakAlpha() const { return m_peakAlpha; }
  float GetPeakTime() const { return m_peakTime; }
  float GetRiseRate() const { return m_riseRate; }
  float GetFallRate() const { return m_fallRate; }

 private:
  float m_startSize;
  float m_sizeGrowth;
  mlVector3D m_axisU;
  mlVector3D m_axisV;
  unsigned int m_startColour;
  unsigned int m_endColour;
  float m_peakAlpha;
  float m_peakTime;
  float m_riseRate;
  float m_fallRate;
};
