/*
 * Runs a group's effects through the scene node's life: update, cull, render, optimise, serialise
 * and clone. Cull decides whether the group draws and leaves the answer in m_needsDirectRender,
 * which Render checks first, so a cull has to precede each render. The group owns its effects
 * through an ordered list, and that order governs updating, drawing and the stored blocks. Whether
 * the group's space is world space decides how world-space effects are treated, and the static
 * s_isRootLevel passes that on to the effects.
 */
#include "graphics/effects/GX_EffectGroup.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_EffectBase.h"
#include "graphics/effects/GX_EffectFactory.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <algorithm>

namespace {

// Flag-word bits: the node draws itself; the cull takes the effects only with both set.
constexpr unsigned int kGroupRenderableFlag = 0x1;
constexpr unsigned int kGroupCullFlags = 0x3;
// Render states the group's drawing sets: the modulating texture function, bilinear filtering.
constexpr int kTextureBlendModulate = 2;
constexpr int kTextureFilterBilinear = 1;

constexpr const char* kEffectCountText = "effect count: ";

gxSceneNodeClassRegistration s_registration("EffectGroup", typeid(gxxEffectGroup),
                                            &gxxEffectGroupMaker::CreateInstance);

// The current display's camera node's own transform, brought up to date (the identity without one).
const mlMatrix3x4& CameraTransformMatrix() {
  const gxSceneDisplay* display = gxGetSceneDisplay();
  const gxCamera* camera = display != nullptr ? display->GetCamera() : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetMatrix() : mlMatrix3x4Identity;
}

void DrawEffect(gxRenderDeviceBase& device, gxxEffectBase& effect, const mlMatrix3x4& camera) {
  device.SetTexture(0, effect.GetTexture());
  device.SetRenderState(gxRenderState_PixelBlend, effect.GetPixelBlend());
  effect.Render(camera);
}

}  // namespace

// Shared by all groups: each call of GetCameraMatrix on a group below root level overwrites it, so
// a returned reference holds one group's matrix only until the next such call.
mlMatrix3x4 gxxEffectGroup::s_gxxEffectGroupCameraMatrix = mlMatrix3x4Identity;

gxSceneNode* gxxEffectGroupMaker::CreateInstance() {
  return new gxxEffectGroup;
}

// Empty, but a call to it from another source file makes the linker bring in this one, and with it
// the static registration above.
void gxxEffectGroupMaker::LinkMe() {}

gxxEffectGroup::gxxEffectGroup() {
  SetFlags(GetFlags() | kGroupRenderableFlag);
}

gxxEffectGroup::~gxxEffectGroup() {
  // Taken out of the list first, so that the effects' own destructors find nothing to remove.
  std::vector<gxxEffectBase*> effects;
  effects.swap(m_effects);
  for (gxxEffectBase* effect : effects) {
    effect->SetGroup(nullptr);
    delete effect;
  }
}

void gxxEffectGroup::Update() {
  gxSceneNode::Update();
  if (!gxxEffectManager::GetAllowUpdateViaSceneTree()) return;
  const bool rootLevel = IsRootLevel();
  gxxEffectBase::s_isRootLevel = rootLevel;
  // The loop goes by index and rereads the size, so effects appended during an update do not
  // invalidate it and are updated in the same pass.
  for (std::size_t i = 0; i < m_effects.size(); ++i) {
    gxxEffectBase* effect = m_effects[i];
    // An effect that works in the group's space needs no conversion, so it sees true. A
    // world-space effect sees true only if the group's space is world space; under a moved parent
    // it sees false.
    gxxEffectBase::s_isRootLevel = effect->RenderInWorldSpace() ? rootLevel : true;
    effect->Update();
  }
}

void gxxEffectGroup::Cull() {
  m_needsDirectRender = false;
  if ((GetFlags() & kGroupCullFlags) == kGroupCullFlags && gxxEffectManager::GetDisplayListMode() == 0) {
    m_needsDirectRender = true;
    for (gxxEffectBase* effect : m_effects) {
      if (!effect->IsHidden()) effect->Cull();
    }
  }
  const unsigned int remembered = GetFlags() & kGroupRenderableFlag;
  // The base cull reads the renderable bit, so the bit stands in for the decision during that call
  // and is then put back. With flags 0x3 and a display list mode other than 0, the node's cull
  // sees 0x2 and the flags end as 0x3 again.
  SetFlags((GetFlags() & ~kGroupRenderableFlag) | (m_needsDirectRender ? kGroupRenderableFlag : 0u));
  gxSceneNode::Cull();
  SetFlags((GetFlags() & ~kGroupRenderableFlag) | remembered);
}

void gxxEffectGroup::Render() {
  if (!m_needsDirectRender) return;
  gxRenderDeviceBase& device = *gxRenderDeviceBase::GetInstance();
  const mlMatrix3x4 cameraTransform = CameraTransformMatrix();
  const int stateBlockMode = device.GetRenderState(gxRenderState_StateBlockMode);
  // State block mode is switched off while the group sets states directly, and the caller's mode
  // is restored at the end.
  if (stateBlockMode != 0) device.SetRenderState(gxRenderState_StateBlockMode, 0);
  device.SetTexture(0, nullptr);
  device.SetRenderState(gxRenderState_PixelBlend, 0);
  device.SetRenderState(gxRenderState_TextureBlend, kTextureBlendModulate);
  device.SetRenderState(gxRenderState_TextureFilter, kTextureFilterBilinear);

  gxxEffectBase::s_isRootLevel = IsRootLevel();
  // Has to be taken before the second pass replaces the model-to-camera transform, since below
  // root level the matrix is derived from that transform.
  const mlMatrix3x4& camera = GetCameraMatrix();
  bool worldSpaceSkipped = false;
  for (std::size_t i = 0; i < m_effects.size(); ++i) {
    gxxEffectBase& effect = *m_effects[i];
    if (effect.IsHidden()) continue;
    // At root level both spaces coincide, so world-space effects are drawn here in list order.
    // Otherwise they wait: a list of local A, world-space B and local C is drawn as A, C, B.
    if (!gxxEffectBase::s_isRootLevel && effect.RenderInWorldSpace()) {
      worldSpaceSkipped = true;
      continue;
    }
    DrawEffect(device, effect, camera);
  }
  if (worldSpaceSkipped) {
    mlMatrix4x4 worldToCamera;
    device.GetTransform(gxRenderTransformState_WorldToCamera, &worldToCamera);
    // With world-to-camera as the model transform, the group's placement is not applied to
    // geometry that is already in world space. These effects get the camera node's own matrix for
    // the same reason.
    device.SetTransform(gxRenderTransformState_ModelToCamera, worldToCamera);
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
      gxxEffectBase& effect = *m_effects[i];
      if (!effect.IsHidden() && effect.RenderInWorldSpace()) DrawEffect(device, effect, cameraTransform);
    }
  }
  if (stateBlockMode != 0) device.SetRenderState(gxRenderState_StateBlockMode, stateBlockMode);
}

void gxxEffectGroup::TransformCoordinates(const mlTransform& transform) {
  for (gxxEffectBase* effect : m_effects) effect->TransformCoordinates(transform);
  gxSceneNode::TransformCoordinates(transform);
}

void gxxEffectGroup::Optimise(gxSceneOptimiserInfo& info) {
  // An empty group keeps the bounds it has, as there is nothing to merge. New bounds are set
  // before the node's own optimise step, which then works with them.
  if (info.RebuildsNodeBounds(GetBoundingVolume()) && !m_effects.empty()) {
    gxBoundingVolume volume;
    for (const gxxEffectBase* effect : m_effects) volume.Merge(effect->GetBoundingVolume());
    SetBoundingVolume(volume);
  }
  gxSceneNode::Optimise(info);
}

void gxxEffectGroup::SerialiseData(pkSerialiser& s) {
  int count = GetEffectCount();
  s.TextFormatting(kEffectCountText);
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    if (count < 0) gxInternal_SceneDataFault(s, "the effect count is negative");
    for (int i = 0; i < count; ++i) {
      // The peek makes the stream bad when no block header comes next.
      const qorString type = s.Good() && !s.BlockEnded() ? s.PeekBlockType() : qorString();
      if (!s.Good() || type.empty())
        gxInternal_SceneDataFault(s, "the effect count runs past the group's effect blocks");
      gxxEffectBase* effect = gxxEffectFactory::Create(type.c_str());
      if (effect == nullptr) {
        // Skipping the whole block keeps the stream at the next effect, so an unknown type costs
        // only that effect: a count of 3 with one unknown type leaves two effects added.
        s.SkipBlock();
        continue;
      }
      AddEffect(effect);
      s.BeginBlock(effect->GetEffectType(), nullptr);
      effect->SerialiseData(s);
      s.EndBlock(pkSerialiser::c_defaultComment);
      // Text: the reader stops at the line end written after "}"; the next line's text starts past it.
      s.TextNewLine();
    }
    // The node data follows the effect blocks in the stream, so reading and writing both handle it
    // last.
    gxSceneNode::SerialiseData(s);
    return;
  }
  for (gxxEffectBase* effect : m_effects) {
    s.BeginBlock(effect->GetEffectType(), nullptr);
    effect->SerialiseData(s);
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
  // Written without child nodes: they wait under a temporary node while the node data goes out.
  gxSceneNode standIn;
  while (gxSceneNode* child = GetFirstChild()) child->SetParent(&standIn, kLastChild);
  // Both loops take the first child and append it to the other parent, so the children come back
  // in their original order.
  gxSceneNode::SerialiseData(s);
  while (gxSceneNode* child = standIn.GetFirstChild()) child->SetParent(this, kLastChild);
}

void gxxEffectGroup::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  // The cast is unchecked: the target must be an effect group.
  auto& group = static_cast<gxxEffectGroup&>(target);
  for (const gxxEffectBase* effect : m_effects) {
    gxxEffectBase* copy = gxxEffectFactory::Create(effect->GetEffectType().c_str());
    // An effect type without a factory cannot be copied; the copy goes without it.
    if (copy == nullptr) continue;
    // Copying the data clears the copy's group pointer, so it has to happen before AddEffect sets
    // it.
    effect->CloneData(*copy);
    group.AddEffect(copy);
  }
}

bool gxxEffectGroup::IsRootLevel() const {
  const gxSceneNode* parent = GetParent();
  // A group without a parent passes this test as well; only a grandparent rules it out.
  if (parent != nullptr && parent->GetParent() != nullptr) return false;
  const mlTransform* transform = GetLocalToParentTransform();
  // The identity is recognised by address. A group with its own transform does not count as root
  // level, even if that transform's values equal the identity.
  return transform == nullptr || transform == &mlTransformIdentity;
}

const mlMatrix3x4& gxxEffectGroup::GetCameraMatrix() const {
  if (IsRootLevel()) return CameraTransformMatrix();
  mlMatrix4x4 modelToCamera;
  gxRenderDeviceBase::GetInstance()->GetTransform(gxRenderTransformState_ModelToCamera, &modelToCamera);
  const mlMatrix3x4 m(mlVector3D(modelToCamera.row0.x, modelToCamera.row0.y, modelToCamera.row0.z),
                      mlVector3D(modelToCamera.row1.x, modelToCamera.row1.y, modelToCamera.row1.z),
                      mlVector3D(modelToCamera.row2.x, modelToCamera.row2.y, modelToCamera.row2.z),
                      mlVector3D(modelToCamera.row3.x, modelToCamera.row3.y, modelToCamera.row3.z));
  mlMatrix3x4 inverse;
  mlMatrixInvert(inverse, m);
  // The inverse's rows are the camera's axes and position in the group's space; they are reordered
  // to viewing direction, side, up and position, with the side axis negated. If model-to-camera is
  // a pure translation by (0, 0, 5), the rows are (0, 0, 1), (-1, 0, 0), (0, 1, 0) and the
  // position (0, 0, -5).
  s_gxxEffectGroupCameraMatrix =
      mlMatrix3x4(inverse.row2, mlVector3D(0.0f, 0.0f, 0.0f) - inverse.row0, inverse.row1, inverse.row3);
  return s_gxxEffectGroupCameraMatrix;
}

gxxEffectBase* gxxEffectGroup::GetEffect(int i) const {
  if (i < 0 || i >= GetEffectCount()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxxEffectGroup::GetEffect: effect %d asked of a group of %d effects\n", i, GetEffectCount()));
    qorFatalErrorMinimal();
  }
  return m_effects[static_cast<std::size_t>(i)];
}

// The effect must not be null or already in a group's list, because each group deletes what its
// list holds.
void gxxEffectGroup::AddEffect(gxxEffectBase* effect) {
  effect->SetGroup(this);
  m_effects.push_back(effect);
}

// Leaves the effect itself untouched, as it may be partway through its destructor. Later effects
// move up one place and keep their order; an effect not in the list is ignored.
void gxxEffectGroup::RemoveEffect(gxxEffectBase* effect) {
  auto found = std::find(m_effects.begin(), m_effects.end(), effect);
  if (found != m_effects.end()) m_effects.erase(found);
}
