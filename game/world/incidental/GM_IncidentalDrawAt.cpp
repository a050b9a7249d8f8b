/*
 * Lets many objects share one model node: the node borrows an object's transform for a single cull
 * and is then put back. Whether anything was drawn is read from the display lists, whose total
 * node count is compared before and after. The running traversal's far clip is changed for the
 * cull and restored.
 */
#include "game/world/incidental/GM_IncidentalDrawAt.h"

#include "foundation/maths/ML_Transform.h"
#include "game/render/displaylists/GM_CalculateSumOfDisplayListNodeCounts.h"
#include "game/render/scenes/GM_DetailLevels.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

namespace {

constexpr float kRestingHeight = 0.00001f;

}  // namespace

bool gmIncidentalDrawAt(gxSceneNode& node, const mlTransform& transform, int lodIndex,
                        const std::function<void()>& beforeCull) {
  gxSceneTraversalInfo* info = gxSceneTraversalInfo::s_current_traversal_info;
  float nearClip = 0.0f;
  float farClip = 0.0f;
  if (info != nullptr) info->GetFrustum().GetClipRange(nearClip, farClip);
  const gmDetailLevels* levels = gmDetailLevels::GetInstance();
  // Without a traversal, or with a level outside the table, the current far clip stays.
  if (info != nullptr && levels != nullptr && lodIndex >= 0 && lodIndex < gxSceneNode::kDetailLevelCount) {
    const gmDetailLevels::ViewDistance& entry = levels->GetViewDistance(static_cast<unsigned int>(lodIndex));
    if (!entry.unlimited) info->GetFrustum().SetFarClip(entry.distance);
  }
  const mlTransform* own = node.GetLocalToParentTransform();
  const bool wasIdentity = own == nullptr || gxInternal_GetTransformIdentityMask(*own) == gxTransformMask_Identity;
  // A copy, since the call below may overwrite what the pointer refers to.
  const mlTransform saved = own != nullptr ? *own : mlTransformIdentity;
  node.SetLocalToParentTransform(transform);
  // Runs with the transform and far clip in place but before the count, so nodes it queues itself
  // are not taken for the model's.
  if (beforeCull) beforeCull();
  const int before = gmCalculateSumOfDisplayListNodeCounts();
  node.Cull();
  const int after = gmCalculateSumOfDisplayListNodeCounts();
  if (wasIdentity) {
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, kRestingHeight), 1.0f));
  } else {
    node.SetLocalToParentTransform(saved);
  }
  // The frustum belongs to the traversal, not to this one object.
  if (info != nullptr) info->GetFrustum().SetFarClip(farClip);
  return after != before;
}

void gmIncidentalSetDisplayListTree(gxSceneNode& node, int index) {
  node.SetDisplayListIndex(index);
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    gmIncidentalSetDisplayListTree(*child, index);
}
