/*
 * Gives a moving subtree its own second-field transform, blended from the target's last two world
 * transforms and combined with the camera's. PreRenderTree updates the history on its first call
 * in a display frame, saves the device's Camera1ToCamera2 state and applies the result;
 * PostRenderTree must follow to move the history on and restore that state. The static s_applied
 * and the m_outer links form a stack of nested interpolators, which FieldScope consults for nodes
 * drawn outside the tree walk.
 */
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_CameraMotionInterpolator.h"
#include "graphics/scene/GX_MotionInterpolation.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneUtil.h"

bool gxSceneNodeMotionInterpolator::s_freezeInterpolation = false;
gxSceneNodeMotionInterpolator* gxSceneNodeMotionInterpolator::s_applied = nullptr;

namespace {

int CurrentDisplayFrame() {
  const gxSceneDisplay* display = gxGetSceneDisplay();
  return display ? display->GetCurrentFrame() : 0;
}

}  // namespace

gxSceneNodeMotionInterpolator::gxSceneNodeMotionInterpolator(gxSceneNode* target) : m_target(target) {
  while (gxSceneNode* child = target->GetFirstChild()) child->SetParent(this, kLastChild);
  // Attached only once the loop has emptied the target; were it a child already, the loop would
  // meet it and try to parent it to itself.
  SetParent(target, 0);
}

gxSceneNodeMotionInterpolator::~gxSceneNodeMotionInterpolator() {
  // The subtree is the target's, only borrowed: it goes back in the interpolator's place, in order, so that
  // whoever deletes the interpolator (the switchers' owner, before its controllers are done with the nodes)
  // does not delete the target's nodes with it. A target that is going deletes them itself afterwards.
  gxSceneNode* const holder = GetParent();
  if (holder == nullptr) return;
  // With two siblings before the interpolator, place ends at 2 and the children go to indices 2, 3
  // and so on.
  int place = 0;
  for (gxSceneNode* at = holder->GetFirstChild(); at != nullptr && at != this; at = holder->GetNextChild(at)) ++place;
  while (gxSceneNode* child = GetFirstChild()) child->SetParent(holder, place++);
}

void gxSceneNodeMotionInterpolator::BuildWorldTransformForTarget(mlTransform& out) const {
  gxSceneUtil::BuildLocalToWorldTransform(out, m_target);
}

void gxSceneNodeMotionInterpolator::Teleport(const mlTransform& worldTransform) {
  m_context.previous = worldTransform;
  // Marking the jump as the last updated frame lets an update in the very next frame pass the
  // adjacent-frame test and blend from here.
  m_context.previousFrame = m_context.lastFrame;
}

void gxSceneNodeMotionInterpolator::PreRenderTree() {
  m_outer = s_applied;
  s_applied = this;
  if (g_lastCameraMotionInterpolator == nullptr) return;
  Context& c = m_context;
  const int frame = CurrentDisplayFrame();
  // A further pass in the same frame skips this block and applies the stored result again, as
  // PostRenderTree has by then overwritten `previous`.
  if (!s_freezeInterpolation && c.lastFrame != frame) {
    c.lastFrame = frame;
    BuildWorldTransformForTarget(c.current);
    float r = g_gxInternal_motionInterpolationEnabledForCurrentRender ? 1.0f : g_cameraInterpolationRatio;
    // No update in the frame before: nothing to interpolate over the gap.
    if (static_cast<unsigned>(c.previousFrame) != static_cast<unsigned>(c.lastFrame) - 1u) r = 1.0f;
    c.interpolated.Interpolate(r, c.previous, c.current);
    c.interpolated.SetRotation(gxQuaternionInterpolateFast(r, c.previous.GetRotation(), c.current.GetRotation()));
    const gxCameraMotionInterpolator::Context& camera = g_lastCameraMotionInterpolator->GetContext();
    c.combined = CombineDualFieldTransforms(camera.current, camera.interpolated, c.current, c.interpolated);
  }
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxSceneNodeMotionInterpolator::PreRenderTree");
  device.GetTransform(gxRenderTransformState_Camera1ToCamera2, &c.savedCamera1ToCamera2);
  ApplyDualFieldTransform(c.combined);
}

void gxSceneNodeMotionInterpolator::PostRenderTree() {
  if (s_applied == this) s_applied = m_outer;
  m_outer = nullptr;
  Context& c = m_context;
  // With updates in frames 7 and 8, previousFrame is 7 at the second and blending runs; if the
  // next is in 10, 8 is not 9 and the ratio becomes 1.
  if (c.lastFrame == CurrentDisplayFrame()) {
    c.previous = c.current;
    c.previousFrame = c.lastFrame;
  }
  gxInternal_GetRenderDevice("gxSceneNodeMotionInterpolator::PostRenderTree")
      .SetTransform(gxRenderTransformState_Camera1ToCamera2, c.savedCamera1ToCamera2);
}

gxSceneNodeMotionInterpolator::FieldScope::FieldScope(const gxSceneNode& node) {
  for (gxSceneNode* above = node.GetParent(); above != nullptr; above = above->GetParent()) {
    if (auto* interpolator = dynamic_cast<gxSceneNodeMotionInterpolator*>(above)) {
      // The nearest interpolator is already in force; m_interpolator stays null, so the destructor
      // restores nothing.
      if (interpolator == s_applied) return;
      m_interpolator = interpolator;
      m_interpolator->PreRenderTree();
      return;
    }
  }
}

gxSceneNodeMotionInterpolator::FieldScope::~FieldScope() {
  if (m_interpolator != nullptr) m_interpolator->PostRenderTree();
}
