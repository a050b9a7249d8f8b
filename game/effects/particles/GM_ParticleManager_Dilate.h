// Particles drawn as sprites that grow and run through five colour keys over their life.
#pragma once
#include "game/effects/particles/GM_ParticleManager.h"

class gmParticleManager_Dilate : public gmParticleManager {
 public:
  static constexpr int c_colourKeyCount = 5;
  static constexpr int c_keyTimeCount = 3;

  gmParticleManager_Dilate();
  ~gmParticleManager_Dilate() override;

  // Sprites of size start + age x growth in the key colour of the age.
  void RenderLoop(gxRenderDevicePrimitive* primitive) override;

  // The blend of the two keys around the age; opaque white below 0 and from 1 on.
  unsigned int GetKeyColour(float age) const;

  void SetStartSize(float size) { m_startSize = size; }
  void SetSizeGrowth(float growth) { m_sizeGrowth = growth; }
  // Keys 0 (start) to 4 (end), packed.
  void SetColourKey(int key, unsigned int colour) { m_colourKeys[key] = colour; }
  // Times 0 to 2 (T1 to T3), fractions of life; 0 <= T1 <= T2 <= T3 <= 1.
  void SetKeyTime(int key, float time) { m_keyTimes[key] = time; }
  float GetStartSize() const { return m_startSize; }
  float GetSizeGrowth() const { return m_sizeGrowth; }
  unsigned int GetColourKey(int key) const { return m_colourKeys[key]; }
  float GetKeyTime(int key) const { return m_keyTimes[key]; }

 protected:
  float m_startSize;
  float m_sizeGrowth;
  unsigned int m_colourKeys[c_colourKeyCount];
  float m_keyTimes[c_keyTimeCount];
};
