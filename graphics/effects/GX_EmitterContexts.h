// The first stage of a particle pipeline: where particles are born, how fast they start and accelerate and
// how their random variation is seeded, or the input buffer they come from, or the camera-following field.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/effects/GX_PPPSpline.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleGraphControl.h"

class gxCamera;

class gxxParticleContext_Emitter : public gxxParticleContext {
 public:
  // Quadwords per input particle; 0 for stages that make their own particles.
  int GetInputParticleSize() const { return m_inputParticleSize; }

 protected:
  int m_inputParticleSize = 0;
};

class gxxParticleContext_PhysicsPointEmitter : public gxxParticleContext_Emitter {
 public:
  gxxParticleContext_PhysicsPointEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector3D m_acceleration;
  mlVector3D m_initialVelocity;
  mlVector3D m_randomVelocity;
  float m_randomSeed;
};

class gxxParticleContext_PhysicsBufferEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsBufferEmitter();
};

class gxxParticleContext_PhysicsCubeEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsCubeEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector3D m_cubeScale;
};

class gxxParticleContext_PhysicsPointTrailEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsPointTrailEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  float m_trailLength;
};

class gxxParticleContext_PhysicsSpiralEmitter : public gxxParticleContext_PhysicsPointEmitter {
 public:
  gxxParticleContext_PhysicsSpiralEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxxParticle_SimpleSquaredGraphControl m_spiralRotation;
  gxxParticle_SimpleSquaredGraphControl m_corkscrewRotation;
  float m_spiralRotationScale;
  float m_corkscrewRotationScale;
  float m_spiralSizeScale;
  float m_corkscrewSizeScale;
  float m_spiralHeightScale;
  float m_spiralBaseDiameter;
};

// The four control points of the spline emitters (fourth component 0).
class gxxParticleContext_SplineEmitter_Common {
 public:
  gxxParticleContext_SplineEmitter_Common();

 protected:
  // Quadwords 6 to 9 of the block.
  void UploadPoints(void* destination) const;
  mlVector3D m_points[4];
};

class gxxParticleContext_SplineEmitter : public gxxParticleContext_PhysicsPointEmitter,
                                         public gxxParticleContext_SplineEmitter_Common {
 public:
  gxxParticleContext_SplineEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;
};

class gxxParticleContext_SplinePointTrailEmitter : public gxxParticleContext_PhysicsPointTrailEmitter,
                                                   public gxxParticleContext_SplineEmitter_Common {
 public:
  gxxParticleContext_SplinePointTrailEmitter();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;
};

class gxxParticleContext_TrailEmitter : public gxxParticleContext_PhysicsCubeEmitter {
 public:
  gxxParticleContext_TrailEmitter();
  // Advances the trail once and writes the block; nothing without an effect being drawn.
  void UploadContext(void* destination) override;
  const gxxPPP_SplineTrail& GetTrail() const { return m_trail; }

 private:
  gxxPPP_SplineTrail m_trail;
};

class gxxParticleContext_RibbonEmitter : public gxxParticleContext_Emitter {
 public:
  void UploadContext(void*) override {}
};

class gxxParticleContext_PhysicsBuffer : public gxxParticleContext_Emitter {
 public:
  gxxParticleContext_PhysicsBuffer();
  void UploadContext(void* destination) override;
};

class gxxParticleContext_PhysicsBufferRandomTime : public gxxParticleContext_PhysicsBuffer {
 public:
  gxxParticleContext_PhysicsBufferRandomTime();
  void UploadContext(void* destination) override;
};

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
