// Any bytes as a physics body's data inside a block "Body", text or binary: the first byte's low bit
// chooses the form and its next two bits the class (particle, dynamic body, full body). The body read is
// then pushed and stepped.
#include "collision/PL_Physics.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/support/FZ_Harness.h"

#include <new>

namespace {

constexpr int kFzBodyTicks = 4;

alignas(pkBinaryMemoryInputStream) unsigned char g_fzBodyBinaryStream[sizeof(pkBinaryMemoryInputStream)];
alignas(pkTextMemoryInputStream) unsigned char g_fzBodyTextStream[sizeof(pkTextMemoryInputStream)];
alignas(pkSerialiser) unsigned char g_fzBodySerialiser[sizeof(pkSerialiser)];
pkStream* g_fzBodyStream = nullptr;
pkSerialiser* g_fzBodyLive = nullptr;
plPhysicsKinematicParticle* g_fzBody = nullptr;

void fzPhysicsBody_Run(const std::uint8_t* data, std::size_t size) {
  const int choice = size > 0 ? data[0] : 0;
  const std::uint8_t* body = size > 0 ? data + 1 : data;
  const int length = size > 0 ? static_cast<int>(size - 1) : 0;
  if (choice & 1)
    g_fzBodyStream = new (g_fzBodyBinaryStream) pkBinaryMemoryInputStream(body, length);
  else
    g_fzBodyStream = new (g_fzBodyTextStream) pkTextMemoryInputStream(body, length, false);
  g_fzBodyLive = new (g_fzBodySerialiser) pkSerialiser(*g_fzBodyStream);
  const int kind = (choice >> 1) & 3;
  if (kind == 0)
    g_fzBody = new plPhysicsKinematicParticle;
  else if (kind == 1)
    g_fzBody = new plPhysicsDynamicBody;
  else
    g_fzBody = new plPhysics;
  g_fzBodyLive->BeginBlock("Body", nullptr);
  if (!g_fzBodyLive->Good()) return;
  g_fzBody->Serialise(*g_fzBodyLive);
  g_fzBodyLive->EndBlock("Body");
  const mlVector3D p = g_fzBody->GetCenterOfMass() + mlVector3D(0.5f, 0.0f, -0.5f);
  const float j = g_fzBody->GetBaseCollisionImpulse(p, mlVectorZ);
  g_fzBody->ApplyForceAt(g_fzBody->GetFrictionForce(p, mlVectorZ, j, 0.5f) + mlVectorZ * j, p);
  g_fzBody->Integrate(1.0f);
  for (int i = 0; i < kFzBodyTicks; ++i) g_fzBody->Tick(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_fzBodyStream = nullptr;
  g_fzBodyLive = nullptr;
  g_fzBody = nullptr;
  fzRunSurvivingFatalErrors(fzPhysicsBody_Run, data, size);
  delete g_fzBody;
  if (g_fzBodyLive) g_fzBodyLive->~pkSerialiser();
  if (g_fzBodyStream) g_fzBodyStream->~pkStream();
  return 0;
}
