/*
 * Draws one mesh of a model under the component's own state block. Optimising comes first: it
 * finds a fallback texture, then lets the base class record the block. Each draw then refreshes
 * the cached mesh if the model changed, takes the device's current transform as the camera, loads
 * the combined matrix, tints the block and renders. The device options, the transform and the
 * block mode changed on the way are put back or reset at the end, so later draws do not inherit
 * them.
 */
#include "game/effects/components/GM_Component_ModelBase_SingleStateBlock.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/components/GM_ComponentModelDatabase.h"
#include "game/effects/components/GM_VisitorGetTexture.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorAliases.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

#include <cmath>

namespace {

// Drops the fourth column, which loses nothing only if that column is 0, 0, 0, 1; row 3 holds the
// translation.
mlMatrix3x4 ToAffine(const mlMatrix4x4& m) {
  return mlMatrix3x4(mlVector3D(m.row0.x, m.row0.y, m.row0.z), mlVector3D(m.row1.x, m.row1.y, m.row1.z),
                     mlVector3D(m.row2.x, m.row2.y, m.row2.z), mlVector3D(m.row3.x, m.row3.y, m.row3.z));
}

}  // namespace

// The slots stay the caller's: `values` only points at them, so the array must outlive the
// component and follow the order of the Parameter enum.
gmComponent_ModelBase_SingleStateBlock::gmComponent_ModelBase_SingleStateBlock(gmDataDrivenEffectComponentType* type,
                                                                               gmParameterSlot* slots,
                                                                               const gmParameterDescriptionFormal* formal)
    : gmDataDrivenEffectComponentSingleStateBlock(type, slots, formal), values(slots) {}

void gmComponent_ModelBase_SingleStateBlock::InitialiseParameters() {
  SetPositionMapping(Position);
  const float identity[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const float one[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  SetVector4DConstant(Orientation, identity);
  SetVector3DConstant(PositionOffset, zero);
  SetVector4DConstant(LocalOrientation, identity);
  SetVector3DConstant(EulerAngles, zero);
  SetVector3DConstant(Scale, one);
  SetPointerConstant(Model, nullptr);
  // All bits set unpacks to 1.0 in the four channels, which is opaque white and so no tint.
  SetIntConstant(Color, -1);
  // Runs after the shared defaults so that a subclass can replace them.
  InitialiseExtraParameters();
  cachedModel = nullptr;
  cachedMesh = nullptr;
}

gxColor gmComponent_ModelBase_SingleStateBlock::UnpackColour(int packed) {
  // Unsigned, so that the shift by 24 brings in no sign bits. For example 0x80FF0000 gives red 1,
  // green and blue 0, and alpha 128/255, about 0.502.
  const auto word = static_cast<unsigned int>(packed);
  constexpr float k = 1.0f / 255.0f;
  return gxColor(((word >> 16) & 0xFF) * k, ((word >> 8) & 0xFF) * k, (word & 0xFF) * k, ((word >> 24) & 0xFF) * k);
}

void gmComponent_ModelBase_SingleStateBlock::SetUpTransform(const mlVector3D& extraOffset, const mlVector3D& extraScale,
                                                            mlMatrix3x4* out) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const mlMatrix4x4& camera = m_cameraTransform;
  const mlVector3D& euler = gmSlotVector3D(values[EulerAngles]);
  mlQuaternion eulerRotation = mlQuaternionIdentity;
  // Euler angles that are all within the tolerance of zero skip the conversion and leave the
  // identity. Otherwise they are passed on as they stand, with no conversion from degrees.
  if (std::fabs(euler.x) >= c_eulerTolerance || std::fabs(euler.y) >= c_eulerTolerance ||
      std::fabs(euler.z) >= c_eulerTolerance)
    eulerRotation = mlQuaternionFromEulerAngles(mlEulerAngles(euler.x, euler.y, euler.z));
  const mlQuaternion rotation =
      gmSlotQuaternion(values[Orientation]) * gmSlotQuaternion(values[LocalOrientation]) * eulerRotation;
  // "Position Offset" is turned with the model, so it moves along the model's own axes, while
  // extraOffset is added unturned.
  const mlVector3D position = gmSlotVector3D(values[Position]) +
                              rotation.TransformVector(gmSlotVector3D(values[PositionOffset])) + extraOffset;
  const mlTransform transform(rotation, position, 1.0f);
  const mlMatrix3x4& m = transform.GetMatrix();
  const mlVector3D& scale = gmSlotVector3D(values[Scale]);
  const float sx = scale.x * extraScale.x;
  const float sy = scale.y * extraScale.y;
  const float sz = scale.z * extraScale.z;
  // Scaling whole rows stretches the model along its own axes before it is turned; a "Scale" x of
  // 2 with an extra x of 1.5 triples row 0. Row 3 stays unscaled, so the scale does not shift the
  // model's position.
  const mlMatrix3x4 model(mlVector3D(m.row0.x * sx, m.row0.y * sx, m.row0.z * sx),
                          mlVector3D(m.row1.x * sy, m.row1.y * sy, m.row1.z * sy),
                          mlVector3D(m.row2.x * sz, m.row2.y * sz, m.row2.z * sz),
                          mlVector3D(m.row3.x, m.row3.y, m.row3.z));
  mlMatrix3x4 result;
  mlMatrixMultiply(result, ToAffine(camera), model);
  // With neither an output nor a device the result is simply dropped.
  if (out != nullptr) {
    *out = result;
  } else if (device != nullptr) {
    device->SetTransformModelToCamera(result, c_matrixLoadFlags);
  }
}

gxMeshSurface* gmComponent_ModelBase_SingleStateBlock::RecursiveFindFirstMeshSurface(gxSceneNode* node) {
  // The walk is given `node` as its root and starts on it, so a surface passed in directly is
  // returned at once and a null root gives null.
  for (gxSceneNode* n = node; n != nullptr; n = gxSceneUtil::GetNextInTreeTraversal(node, n, false))
    if (auto* mesh = dynamic_cast<gxMeshSurface*>(n)) return mesh;
  return nullptr;
}

void gmComponent_ModelBase_SingleStateBlock::RenderSetExtraStates(float) {
  // RenderComponent saves this option before the call and restores it after the draw. An override
  // that changes other states has to restore those itself.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, values[DepthWrite].i != 0);
}

void gmComponent_ModelBase_SingleStateBlock::RenderComponent(float localTime, gmDataDrivenEffectComponentInstance*,
                                                             gmEffectSceneNode* host) {
  auto* model = static_cast<gxSceneNode*>(values[Model].p);
  if (model == nullptr) return;
  // The tree is searched only when the pointer changes. A model without a mesh surface is
  // remembered too, as a null cachedMesh, and is not searched again. Changes inside the same tree
  // go unnoticed until InitialiseParameters clears the cache.
  if (model != cachedModel) {
    cachedModel = model;
    cachedMesh = RecursiveFindFirstMeshSurface(model);
  }
  if (cachedMesh == nullptr) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  mlMatrix4x4 saved;
  device->GetTransform(gxRenderTransformState_ModelToCamera, &saved);
  // Must precede SetUpTransform, which multiplies by the stored camera. The same saved matrix is
  // loaded back at the end, since the device's slot is overwritten in between.
  TakeCameraTransform(saved);
  SetUpTransform(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f), nullptr);
  device->SetRenderState(gxRenderState_StateBlockMode, 1);
  if (void* block = GetStateBlock()) {
    // The tint is written at each draw because "Color" may vary over the component's life, while
    // the block itself was recorded earlier.
    gxRenderStateBlockUtility::SetDiffuseAndOpacity(block, UnpackColour(values[Color].i));
    device->SetStateBlock(block);
  }
  // Read before RenderSetExtraStates, which overwrites it.
  const bool depthWrite = device->GetRenderOption(gxRenderOption_DepthWriteEnable);
  // The 32-bit vertex colours are for the model alone: the draws after it keep the device's setting.
  const bool vertexColour = device->GetRenderOption(gxRenderOption_VertexColour32Bit);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  RenderSetExtraStates(localTime);
  // This flag is global, so it is raised for the mesh's draw alone and lowered straight after.
  g_hackAllowNoRenderState = true;
  RenderMesh(cachedMesh, host);
  g_hackAllowNoRenderState = false;
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, depthWrite);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, vertexColour);
  device->SetTransform(gxRenderTransformState_ModelToCamera, saved);
  device->SetRenderState(gxRenderState_StateBlockMode, 0);
}

void gmComponent_ModelBase_SingleStateBlock::RenderMesh(gxMeshSurface* mesh, gmEffectSceneNode* host) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // If mesh and host share a display list index, the geometry sets are drawn as they are.
  // Otherwise, or without a host, each set's shader block is taken off for its draw.
  const bool sameList = host != nullptr && mesh->GetDisplayListIndex() == host->GetDisplayListIndex();
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    gxGeometrySet* set = mesh->GetElement(i).GetGeometrySet();
    if (set == nullptr) continue;
    if (sameList) {
      device->RenderGeometrySet(*set, nullptr);
      continue;
    }
    const unsigned int previous = set->GetShaderBlock();
    set->SetShaderBlock(gxGeometrySet::kNoShaderBlock);
    device->RenderGeometrySet(*set, nullptr);
    // The set belongs to the mesh, not to this component, so its own shader block must be back
    // before anything else draws it.
    set->SetShaderBlock(previous);
  }
}

// Unlike RenderMesh, this leaves each set's shader block in place whatever the display list.
void gmComponent_ModelBase_SingleStateBlock::RenderAllElements(gxSceneNode* node) {
  auto* mesh = dynamic_cast<gxMeshSurface*>(node);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (mesh == nullptr || device == nullptr) return;
  for (int i = 0; i < mesh->GetElementCount(); ++i)
    if (gxGeometrySet* set = mesh->GetElement(i).GetGeometrySet()) device->RenderGeometrySet(*set, nullptr);
}

void gmComponent_ModelBase_SingleStateBlock::DiscoverTexture() {
  auto* model = static_cast<gxSceneNode*>(values[Model].p);
  if (model == nullptr) return;
  // An entry counts even if its texture is null, so a model found to have no texture is not
  // searched a second time.
  if (const t_modelInfo* known = gmFindComponentModel(model)) {
    discoveredTexture = known->texture;
    return;
  }
  gxVisitor_GetTexture::t_info info;
  const gxVisitor_GetTexture getTexture(&info);
  // The visitors are built from the inside out: the tree walk hands nodes to the mesh visitor,
  // that one passes on elements, then surface properties, and getTexture leaves its find in
  // `info`. They and `info` must live until the walk is done.
  const gxVisitor_ForEachSurfaceProperties surfaces(getTexture);
  const gxVisitor_ForEachElement elements(surfaces);
  const gxVisitor_ForEachMeshSurface meshes(elements);
  gxVisitorAliases::ForSceneNode(model, gxVisitor_ForEachNodeInTree(meshes));
  if (g_componentModelDatabase != nullptr) g_componentModelDatabase->push_back({model, info.texture});
  discoveredTexture = info.texture;
}

void gmComponent_ModelBase_SingleStateBlock::GetNonStandardStateBlockSettings(gmStateBlockSettings* settings) {
  // A texture set through the parameter wins; the discovered one only fills a gap.
  if (settings->texture == nullptr) settings->texture = discoveredTexture;
}

void gmComponent_ModelBase_SingleStateBlock::OptimiseModelAndBlock(unsigned int& flags) {
  if (values[Model].p == nullptr) {
    gmDataDrivenEffectComponentSingleStateBlock::OptimiseComponent(flags);
    return;
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const bool vertexColour = device != nullptr && device->GetRenderOption(gxRenderOption_VertexColour32Bit);
  // RenderComponent draws with this option on, so the block is recorded under the same setting;
  // the device's own value is restored afterwards.
  if (device != nullptr) device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  // The model itself comes optimised from the model archive; only the component's block is recorded here.
  gmDataDrivenEffectComponentSingleStateBlock::OptimiseComponent(flags);
  if (device != nullptr) device->SetRenderOption(gxRenderOption_VertexColour32Bit, vertexColour);
}

void gmComponent_ModelBase_SingleStateBlock::OptimiseComponent(unsigned int& flags) {
  // The texture has to be known before the block is recorded, or the settings would have no
  // fallback to offer.
  DiscoverTexture();
  OptimiseModelAndBlock(flags);
}
