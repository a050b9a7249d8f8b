// The part the two spline emitter stages share: four control points, their upload and their registration.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_EmitterConstants.h"

// The four control points of the spline emitters (fourth component 0).
class gxxParticleContext_SplineEmitter_Common {
 public:
  gxxParticleContext_SplineEmitter_Common();

 protected:
  // Quadwords 6 to 9 of the block.
  void UploadPoints(void* destination) const;
  mlVector3D m_points[4];
};

#define GXX_REGISTER_SPLINE_POINTS()                                                                  \
  do {                                                                                                \
    static const char* const kNames[4] = {"Point 0", "Point 1", "Point 2", "Point 3"};                \
    for (int i = 0; i < 4; ++i)                                                                       \
      RegisterMemberVariable(kNames[i], m_points[i], m_points[i], gxxParticleEmitter::Splat3(-20.0f), \
                             gxxParticleEmitter::Splat3(20.0f));                                      \
  } while (false)
