/*
 * Draws a model in separately placed parts: shell pieces pushed outwards, rays that travel with
 * them, and a beam and crown that are scaled. The parts, their directions and the ray state block
 * are static. The first component optimised with a model fills them in, later ones reuse them, and
 * the destructor of the last one resets them. Rendering saves the device's settings, draws the
 * shell and then the glowing parts, and puts the settings back. Nothing is drawn until a component
 * has been optimised with a model.
 */
#include "game/effects/components/GM_Component_GizmiteDiscoveryModel.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/components/GM_Component_TweakableModel.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <cstdio>

gxSceneNode* gmComponent_GizmiteDiscoveryModel::s_shellPieces[c_pieceCount] = {};
gxSceneNode* gmComponent_GizmiteDiscoveryModel::s_raysOfLight[c_pieceCount] = {};
gxSceneNode* gmComponent_GizmiteDiscoveryModel::s_crown = nullptr;
gxSceneNode* gmComponent_GizmiteDiscoveryModel::s_beam = nullptr;
gxSceneNode* gmComponent_GizmiteDiscoveryModel::s_model = nullptr;
mlVector3D gmComponent_GizmiteDiscoveryModel::s_shellPiecesDirections[c_pieceCount] = {};
void* gmComponent_GizmiteDiscoveryModel::s_rayRenderStateBlock = nullptr;
bool gmComponent_GizmiteDiscoveryModel::s_initialised = false;
int gmComponent_GizmiteDiscoveryModel::s_referenceCount = 0;

const gmParameterDescriptionFormal
    gmComponent_GizmiteDiscoveryModel::s_GizmiteDiscoveryModelParametersDescription[] = {
        GM_MODEL_BASE_PARAMETERS,
        {ParameterTime_Component, ParameterType_Float, "Expansion"},
        {ParameterTime_ConstantOnly, ParameterType_Float, "Rate Of Ray Scale"},
        {ParameterTime_Component, ParameterType_Int, "Ray Color"},
        {ParameterTime_Component, ParameterType_Vector3D, "Beam Scale"},
        {ParameterTime_Component, ParameterType_Vector3D, "Crown Scale"},
        {ParameterTime_Component, ParameterType_Int, "Beam Color"},
        {ParameterTime_Component, ParameterType_Int, "Crown Color"},
        {ParameterTime_Component, ParameterType_None, nullptr},
};

namespace {

// FindNode takes its name comparison as a callback; this one asks for an exact match.
bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}

// The part's placement in the model (the identity once the model's transforms are flattened into it).
mlMatrix3x4 PartToModel(const gxSceneNode* part, const gxSceneNode* model) {
  // Just x, y and z of the four rows are kept, because the device call in DrawPart takes a 3x4
  // matrix.
  mlTransform transform;
  gxSceneUtil::BuildTransform(transform, part, model);
  const mlMatrix3x4& m = transform.GetMatrix();
  return mlMatrix3x4(mlVector3D(m.row0.x, m.row0.y, m.row0.z), mlVector3D(m.row1.x, m.row1.y, m.row1.z),
                     mlVector3D(m.row2.x, m.row2.y, m.row2.z), mlVector3D(m.row3.x, m.row3.y, m.row3.z));
}

// Loads the component's matrix for a part and draws the part there.
void DrawPart(gxRenderDeviceBase& device, const mlMatrix3x4& matrix, gxSceneNode* part, const gxSceneNode* model,
              unsigned int flags, void (*render)(gxSceneNode*)) {
  mlMatrix3x4 placed;
  // The component's matrix is combined with the part's own placement, so a part that still has a
  // transform within the model keeps its position there.
  mlMatrixMultiply(placed, matrix, PartToModel(part, model));
  device.SetTransformModelToCamera(placed, flags);
  render(part);
}

}  // namespace

gmComponent_GizmiteDiscoveryModel::gmComponent_GizmiteDiscoveryModel(gmDataDrivenEffectComponentType* type)
    : gmComponent_ModelBase_SingleStateBlock(type, m_values, s_GizmiteDiscoveryModelParametersDescription) {
  // Counts live components of the class, so that the destructor can tell when the shared ray block
  // is no longer needed.
  ++s_referenceCount;
}

gmComponent_GizmiteDiscoveryModel::~gmComponent_GizmiteDiscoveryModel() {
  // While another component lives, the shared parts and block must stay. After the last one goes,
  // clearing s_initialised makes the next component optimised search its own model again, and
  // stops RenderModel from using the old part pointers.
  if (--s_referenceCount != 0) return;
  s_initialised = false;
  if (s_rayRenderStateBlock != nullptr) {
    if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->DeleteStateBlock(s_rayRenderStateBlock);
    s_rayRenderStateBlock = nullptr;
  }
}

void gmComponent_GizmiteDiscoveryModel::InitialiseExtraParameters() { gmInitialiseModelRenderParameters(*this); }

void gmComponent_GizmiteDiscoveryModel::FindParts(gxSceneNode* model) {
  // Ending the program on a missing part means the drawing code can use the part pointers without
  // null checks.
  const auto find = [model](const char* name) {
    gxSceneNode* node = model->FindNode(name, SameName);
    if (node == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "Gizmite Discovery Model: the model \"%s\" has no part \"%s\"\n", model->GetName(), name));
      qorFatalErrorMinimal();
    }
    return node;
  };
  char name[8];
  for (int i = 0; i < c_pieceCount; ++i) {
    // Part names count from 1 with two digits, so index 0 gives "C01" and index 10 gives "C11".
    std::snprintf(name, sizeof name, "C%02d", i + 1);
    s_shellPieces[i] = find(name);
    std::snprintf(name, sizeof name, "R%02d", i + 1);
    s_raysOfLight[i] = find(name);
  }
  s_crown = find("Corn");
  s_beam = find("Beam");
  // The first ray supplies the texture for the ray block, so its type, its first element and that
  // element's surface properties are checked here, before OptimiseComponent reads through them
  // unchecked.
  auto* firstRay = dynamic_cast<gxMeshSurface*>(s_raysOfLight[0]);
  if (firstRay == nullptr || firstRay->GetElementCount() == 0 || firstRay->GetElement(0).GetSurfaceProperties() == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Gizmite Discovery Model: the model \"%s\" has no surface on part \"R01\"\n", model->GetName()));
    qorFatalErrorMinimal();
  }
}

void gmComponent_GizmiteDiscoveryModel::OptimiseComponent(unsigned int& flags) {
  // Once the shared data exists, a further component needs just the base class's optimisation. It
  // still draws the parts of the first model, whatever its own Model slot holds.
  if (s_initialised) {
    gmComponent_ModelBase_SingleStateBlock::OptimiseComponent(flags);
    return;
  }
  auto* model = static_cast<gxSceneNode*>(m_values[Model].p);
  // Without a model s_initialised stays false, which leaves the set-up to a later component that
  // has one.
  if (model == nullptr) {
    gmComponent_ModelBase_SingleStateBlock::OptimiseComponent(flags);
    return;
  }
  s_initialised = true;
  FindParts(model);
  s_model = model;
  // A direction has unit length, so Expansion is the distance a piece moves: a centre at (0, 3, 4)
  // gives (0, 0.6, 0.8), and an Expansion of 10 then moves the piece by (0, 6, 8).
  for (int i = 0; i < c_pieceCount; ++i) {
    // The centre in the model's space; a piece centred on the origin has no direction and stays put.
    mlVector3D centre = PartToModel(s_shellPieces[i], model).TransformPoint(
        s_shellPieces[i]->GetBoundingVolume().GetSphereCentre());
    if (!centre.NormaliseSafe()) centre = mlVector3D(0.0f, 0.0f, 0.0f);
    s_shellPiecesDirections[i] = centre;
  }
  gxMaterial material;
  material.ambient = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  // This colour is only a starting value, as RenderModel writes the drawing component's colour
  // into the block before each use.
  material.diffuse = UnpackColour(m_values[RayColor].i);
  material.specular = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  material.specularPower = 0.0f;
  // The static_cast relies on FindParts having confirmed that the first ray is a mesh surface with
  // a usable first element.
  gxTexture* rayTexture =
      static_cast<gxMeshSurface*>(s_raysOfLight[0])->GetElement(0).GetSurfaceProperties()->GetTexture(0);
  DiscoverTexture();
  OptimiseModelAndBlock(flags);
  s_rayRenderStateBlock = RenderStateBlockCreate();
  RenderStateBlockBuild(s_rayRenderStateBlock, material, 10, true, rayTexture, 0, 2, 3);
}

void gmComponent_GizmiteDiscoveryModel::RenderComponent(float localTime, gmDataDrivenEffectComponentInstance*,
                                                        gmEffectSceneNode*) {
  if (m_values[Model].p == nullptr) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  mlMatrix4x4 saved;
  // DrawPart replaces the model-to-camera transform for every part, so the original is kept here
  // and restored after the model is drawn.
  device->GetTransform(gxRenderTransformState_ModelToCamera, &saved);
  TakeCameraTransform(saved);
  device->SetRenderState(gxRenderState_StateBlockMode, 1);
  const bool depthWrite = device->GetRenderOption(gxRenderOption_DepthWriteEnable);
  // The 32-bit vertex colours are for the model alone: the draws after it keep the device's setting.
  const bool vertexColour = device->GetRenderOption(gxRenderOption_VertexColour32Bit);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  RenderSetExtraStates(localTime);
  // The flag is global, so it is raised just for the model's draws and lowered straight
  // afterwards.
  g_hackAllowNoRenderState = true;
  RenderModel(localTime);
  g_hackAllowNoRenderState = false;
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, depthWrite);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, vertexColour);
  device->SetTransform(gxRenderTransformState_ModelToCamera, saved);
  // State block mode is turned off at the end, not returned to an earlier value, so code that
  // draws with state blocks afterwards must turn it on itself.
  device->SetRenderState(gxRenderState_StateBlockMode, 0);
}

void gmComponent_GizmiteDiscoveryModel::RenderModel(float) {
  if (!s_initialised) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // Depth writing is saved here as well as in RenderComponent because this method switches it on
  // for the shell and off for the rest. The vertex colour option is put back by RenderComponent.
  const bool depthWrite = device->GetRenderOption(gxRenderOption_DepthWriteEnable);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  const float expansion = m_values[Expansion].f;
  const mlVector3D one(1.0f, 1.0f, 1.0f);
  mlMatrix3x4 matrices[c_pieceCount];
  // One matrix per index serves both the shell piece and its ray, which keeps the two together at
  // any Expansion. With a direction of (0, 1, 0) and an Expansion of 2.5, both move by (0, 2.5,
  // 0).
  for (int i = 0; i < c_pieceCount; ++i) {
    const mlVector3D& d = s_shellPiecesDirections[i];
    SetUpTransform(mlVector3D(d.x * expansion, d.y * expansion, d.z * expansion), one, &matrices[i]);
  }
  if (void* block = GetStateBlock()) {
    // The colour is written into the block before the block is set, so a change of Color shows in
    // the same frame.
    gxRenderStateBlockUtility::SetDiffuseAndOpacity(block, UnpackColour(m_values[Color].i));
    device->SetStateBlock(block);
  }
  for (int i = 0; i < c_pieceCount; ++i)
    DrawPart(*device, matrices[i], s_shellPieces[i], s_model, c_matrixLoadFlags, RenderAllElements);
  // The shell is drawn first, while depth writing is on. The additive parts follow without it, so
  // they leave the depth values as the shell wrote them and do not hide one another.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  // Rays, beam and crown share one block, so its colour has to be rewritten and the block set
  // again before each group is drawn.
  const auto useRayBlock = [&](int colour) {
    if (s_rayRenderStateBlock == nullptr) return;
    gxRenderStateBlockUtility::SetDiffuseAndOpacity(s_rayRenderStateBlock, UnpackColour(colour));
    device->SetStateBlock(s_rayRenderStateBlock);
  };
  useRayBlock(m_values[RayColor].i);
  for (int i = 0; i < c_pieceCount; ++i)
    DrawPart(*device, matrices[i], s_raysOfLight[i], s_model, c_matrixLoadFlags, RenderAllElements);
  useRayBlock(m_values[BeamColor].i);
  mlMatrix3x4 beam;
  // Beam and crown stay at the centre whatever the Expansion, and only their scale slots change
  // their shape.
  SetUpTransform(mlVector3D(0.0f, 0.0f, 0.0f), gmSlotVector3D(m_values[BeamScale]), &beam);
  DrawPart(*device, beam, s_beam, s_model, c_matrixLoadFlags, RenderAllElements);
  useRayBlock(m_values[CrownColor].i);
  mlMatrix3x4 crown;
  SetUpTransform(mlVector3D(0.0f, 0.0f, 0.0f), gmSlotVector3D(m_values[CrownScale]), &crown);
  DrawPart(*device, crown, s_crown, s_model, c_matrixLoadFlags, RenderAllElements);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, depthWrite);
}
