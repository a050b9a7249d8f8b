// The motion-compensated transform stage that uploads the travelled path as a spline's control points.
#pragma once
#include "graphics/effects/GX_ParticleContext_MotionCompensatedTransform.h"

class gxxParticleContext_SplineMotionCompensatedTransform : public gxxParticleContext_MotionCompensatedTransform {
 public:
  gxxParticleContext_SplineMotionCompensatedTransform();
  void UploadContext(void* destination) override;
};
