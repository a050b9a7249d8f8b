// One running vertex-buffer trail: where the effect's position was at the last frame that laid points, the
// life it had there, and the local times of that frame and of this one.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"

class gmComponent_VertexBufferPPInstance : public gmDataDrivenEffectComponentInstance {
 public:
  bool m_hasPrevious = false;
  mlVector3D m_previousPosition{0.0f, 0.0f, 0.0f};
  float m_previousLife = 0.0f;
  float m_previousLocalTime = 0.0f;
  float m_currentLocalTime = 0.0f;
};
