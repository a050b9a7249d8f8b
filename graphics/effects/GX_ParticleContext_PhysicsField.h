// The camera-following field: an emitter stage whose particles fill a repeating box around the camera's
// view.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_ParticleContext_Emitter.h"

class gxCamera;

class gxxParticleContext_PhysicsField : public gxxParticleContext_Emitter {
 public:
  gxxParticleContext_PhysicsField();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;
  // The box, relative to the camera, of its view between 0.1 and 20 (both corners zero without a camera).
  static void CalculateBoundingBox(const gxCamera* camera, mlVector3D& low, mlVector3D& high);

 private:
  int m_reserved;
  float m_fieldPeriod;
  mlVector3D m_cubeSize;
  float m_velocityMultiplier;
};
