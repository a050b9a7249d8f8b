/*
 * Supplies the destruction logics with random draws, piece measurements, placement and a debug
 * line. The draws step one shared seed, so each draw, even one whose result goes unused, shifts
 * those that follow.
 */
#include "game/world/incidental/GM_IncidentalDestruction.h"

#include "collision/PL_Physics.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/world/incidental/GM_IncidentalScene.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cmath>
#include <cstdio>

namespace gmIncidentalDestruction {

int DrawBelow(int k) {
  const std::uint32_t r = StepRandomSeed() >> 16;
  // Widened to 64 bits so that the product cannot overflow. For k = 5 and r = 40000, 200000 /
  // 65536 gives 3; r is at most 65535, so the result stays below a positive k.
  return static_cast<int>((static_cast<std::int64_t>(r) * k) / 65536);
}

float DrawBetween(float a, float b) {
  const float unit = static_cast<float>(StepRandomSeed() >> 16) * mlRandomGeneratorRange::s_reciprocalMax;
  return a + (b - a) * unit;
}

mlVector3D DrawBetween(const mlVector3D& a, const mlVector3D& b) {
  // Separate statements fix the order of the draws, which C++ leaves open for call arguments.
  const float z = DrawBetween(a.z, b.z);
  const float y = DrawBetween(a.y, b.y);
  const float x = DrawBetween(a.x, b.x);
  return mlVector3D(x, y, z);
}

float PieceMass(const gmIncidentalObject& record, const gmIncidentalScene& scene) {
  if (record.physics != nullptr) return record.physics->GetMass();
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  const float mass = prototype != nullptr ? prototype->mass : 0.0f;
  return mass > 0.0f ? mass : 1.0f;
}

float PieceRadius(const gmIncidentalObject& record, const gmIncidentalScene& scene) {
  if (record.node != nullptr) {
    const float radius = record.node->GetBoundingVolume().GetSphereRadius();
    // A node volume of zero or infinite radius falls through to the prototype's bounds.
    if (radius > 0.0f && radius < gxBoundingVolumeInfiniteRadius) return radius;
  }
  const gmIncidentalPrototype* prototype = scene.Prototype(record.prototypeIndex);
  if (prototype == nullptr) return 0.0f;
  const mlVector3D diagonal = prototype->bounds.upper - prototype->bounds.lower;
  // The product is a dot product: bounds of 3 by 4 by 12 have a diagonal of 13 and give 6.5.
  return 0.5f * std::sqrt(diagonal * diagonal);
}

// Truncates: at 30 frames a second, 0.05 s is 1.5 frames and gives 1.
int FramesFor(float seconds) { return static_cast<int>(seconds * utLocalisation::GetTargetFrameRate()); }

gxSceneNode* DrawBrokenModel(const gmIncidentalPrototype* prototype) {
  const int count = prototype != nullptr ? prototype->alternativeSceneCount : 0;
  // Without models the seed still steps; the draw gives 0, which is not below a count of 0, so the
  // result is null.
  const int index = DrawBelow(count);
  return prototype != nullptr && index < count ? prototype->alternativeScenes[index] : nullptr;
}

mlTransform PieceTransform(const gxSceneNode& child, const gmIncidentalObject& record) {
  const mlTransform* local = child.GetLocalToParentTransform();
  mlTransform transform;
  mlCombineTransform(transform, local != nullptr ? *local : mlTransformIdentity, record.transform);
  return transform;
}

void SayBroken(const gmIncidentalObject& record, const gmIncidentalPrototype* prototype, const char* how, int pieces) {
  const mlVector3D& at = record.transform.GetTranslation();
  char line[160];
  std::snprintf(line, sizeof line, "gmIncidentalScene: \"%s\" at (%.2f, %.2f, %.2f) %s into %d pieces\n",
                prototype != nullptr ? prototype->name.c_str() : "", at.x, at.y, at.z, how, pieces);
  qorPlatformOutputDebugString(line);
}

// A record without a body stays where it is.
void FollowBody(gmIncidentalObject& record) {
  if (record.physics == nullptr) return;
  record.transform.SetTranslation(record.physics->GetPosition());
  record.transform.SetRotation(record.physics->GetOrientation());
}

}  // namespace gmIncidentalDestruction
