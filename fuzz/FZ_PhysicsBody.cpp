// Any bytes as a physics body's data inside a block "Body", text or binary: the first byte's low bit
// chooses the form and its next two bits the class (particle, dynamic body, full body). The body read is
// then pushed and stepped.
#include "collision/PL_Physics.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"

namespace {

constexpr int kFzBodyTicks = 4;

fzSerialiserInPlace g_fzBodyInput;
plPhysicsKinematicParticle* g_fzBody = nullptr;

void fzPhysicsBody_Run(const std::uint8_t* data, std::size_t size) {
  const int choice = size > 0 ? data[0] : 0;
  pkSerialiser& s = g_fzBodyInput.Open(data, size);
  const int kind = (choice >> 1) & 3;
  if (kind == 0)
    g_fzBody = new plPhysicsKinematicParticle;
  else if (kind == 1)
    g_fzBody = new plPhysicsDynamicBody;
  else
    g_fzBody = new plPhysics;
  s.BeginBlock("Body", nullptr);
  if (!s.Good()) return;
  g_fzBody->Serialise(s);
  s.EndBlock("Body");
  const mlVector3D p = g_fzBody->GetCenterOfMass() + mlVector3D(0.5f, 0.0f, -0.5f);
  const float j = g_fzBody->GetBaseCollisionImpulse(p, mlVectorZ);
  g_fzBody->ApplyForceAt(g_fzBody->GetFrictionForce(p, mlVectorZ, j, 0.5f) + mlVectorZ * j, p);
  g_fzBody->Integrate(1.0f);
  for (int i = 0; i < kFzBodyTicks; ++i) g_fzBody->Tick(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzBody = nullptr;
  fzRunSurvivingFatalErrors(fzPhysicsBody_Run, data, size);
  delete g_fzBody;
  g_fzBodyInput.Close();
  return 0;
}
