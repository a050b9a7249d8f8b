// The running state of one rotated square sprite: its spin angle in radians, 0 when made and kept through
// begin and end.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"

class gmComponent_RotatedCameraFacingSquareInstance : public gmDataDrivenEffectComponentInstance {
 public:
  float m_spin = 0.0f;
};
