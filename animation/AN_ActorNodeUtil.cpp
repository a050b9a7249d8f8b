#include "animation/AN_ActorNodeUtil.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"

#include <vector>

namespace {

// Climbs a and b to their common ancestor record by their depths: the deeper one alone, then both in step,
// until they meet or a chain ends. Each record climbed from is handed to its side's step.
template <class StepA, class StepB>
void anNodeUtil_Climb(const anAnimationActorNodeData* a, const anAnimationActorNodeData* b, StepA stepA, StepB stepB) {
  while (a && b && a != b) {
    const bool climbA = a->depth >= b->depth;
    const bool climbB = b->depth >= a->depth;
    if (climbA) {
      stepA(a);
      a = a->parent;
    }
    if (climbB) {
      stepB(b);
      b = b->parent;
    }
  }
  // A chain cut short (a flattened record) leaves the other side to climb to its top.
  for (; a && a != b; a = a->parent) stepA(a);
  for (; b && b != a; b = b->parent) stepB(b);
}

}  // namespace

void anActorNodeUtil::BuildTransform(mlTransform& out, const anAnimationActorNodeData* a,
                                     const anAnimationActorNodeData* b) {
  mlTransform upA;
  mlTransform upB;
  anNodeUtil_Climb(
      a, b, [&](const anAnimationActorNodeData* r) { upA.TransformSelf(r->transform); },
      [&](const anAnimationActorNodeData* r) { upB.TransformSelf(r->transform); });
  mlCombineTransformInverse(out, upA, upB);
}

void anActorNodeUtil::BuildQuaternion(mlQuaternion& q, const anAnimationActorNodeData* a,
                                      const anAnimationActorNodeData* b) {
  mlQuaternion upA = mlQuaternionIdentity;
  mlQuaternion upB = mlQuaternionIdentity;
  anNodeUtil_Climb(
      a, b, [&](const anAnimationActorNodeData* r) { upA = r->transform.GetRotation() * upA; },
      [&](const anAnimationActorNodeData* r) { upB = r->transform.GetRotation() * upB; });
  upB.w = -upB.w;
  q = upB * upA;
}

void anActorNodeUtil::BuildTranslation(mlVector3D& v, const anAnimationActorNodeData* a,
                                       const anAnimationActorNodeData* b) {
  mlVector3D point(0.0f, 0.0f, 0.0f);
  std::vector<const anAnimationActorNodeData*> downB;
  anNodeUtil_Climb(
      a, b, [&](const anAnimationActorNodeData* r) { point = r->transform.TransformPoint(point); },
      [&](const anAnimationActorNodeData* r) { downB.push_back(r); });
  for (auto it = downB.rbegin(); it != downB.rend(); ++it) point = (*it)->transform.TransformPointInverse(point);
  v = point;
}
