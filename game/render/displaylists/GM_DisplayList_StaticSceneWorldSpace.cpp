/*
 * Keeps static nodes whose geometry is already in world space, so one camera matrix serves them
 * all. Add stores that matrix in the first record only and marks nodes by world-space distances.
 * The inherited Render and RenderGrass reach the shared matrix through BeginRecords, after which
 * PlaceRecord changes just the clip status.
 */
#include "game/render/displaylists/GM_DisplayList_StaticSceneWorldSpace.h"

#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

namespace {

constexpr unsigned int kAllClipBits = 0x3F;

// The current display's camera position (the origin without a camera or transform).
mlVector3D CameraPosition() {
  const gxSceneDisplay* display = gxGetSceneDisplay();
  const gxCamera* camera = display ? display->GetCamera() : nullptr;
  const mlTransform* transform = camera ? camera->GetLocalToParentTransform() : nullptr;
  return transform ? transform->GetMatrix().row3 : mlVector3D(0.0f, 0.0f, 0.0f);
}

}  // namespace

gmDisplayList_StaticSceneWorldSpace::gmDisplayList_StaticSceneWorldSpace() : gmDisplayList_StaticScene(false) {}

void gmDisplayList_StaticSceneWorldSpace::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera,
                                              unsigned int clipFlags) {
  // Later records keep an unset matrix, so nothing may read it from them.
  StaticSceneData* record = AppendRecord(node, modelToCamera, clipFlags, false);
  // The camera matrix serves every node of the list: the frame's first record keeps it.
  if (GetNodeCount() == 1) record->matrix = modelToCamera;
  if (!(node.GetFlags() & gxSceneNode::kNodeMeshSurface)) return;
  const gxBoundingVolume volume = node.GetBoundingVolume();
  if (!volume.IsSphere()) return;
  if (!(node.GetFlags() & (kReceivesShadows | kGrassCover | kDetailTexture))) return;
  // The sphere needs no transform here, which is why Mark gets scale 1; only the distance depends
  // on the camera.
  const mlVector3D offset = volume.GetSphereCentre() - CameraPosition();
  Mark(*record, volume.GetSphereCentre(), volume.GetSphereRadius(), offset * offset, 1.0f, true);
}

// Returns false for an empty list and leaves the device's transform alone.
bool gmDisplayList_StaticSceneWorldSpace::SetFirstTransform() {
  Iterator it(*this);
  auto* first = static_cast<StaticSceneData*>(it.Next());
  if (!first) return false;
  gxInternal_GetRenderDevice("gmDisplayList_StaticSceneWorldSpace").SetTransformModelToCamera(first->matrix, kAllClipBits);
  return true;
}

void gmDisplayList_StaticSceneWorldSpace::BeginRecords() {
  SetFirstTransform();
}

void gmDisplayList_StaticSceneWorldSpace::PlaceRecord(gxRenderDeviceBase& device, const StaticSceneData& record) {
  device.SetRenderStateClipStatus(static_cast<int>(record.clipFlags));
}

// Draws all records under the first record's matrix and the full clip bits. It does not load the
// ecosystem's shadow projection, so the splats use the one loaded last.
void gmDisplayList_StaticSceneWorldSpace::RenderShadows() {
  if (!gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_DisplayListRender]) return;
  const std::uint64_t frame = g_ps2GSRegisterArray[c_frame1Register];
  WriteFrameMask(frame, 0);
  SetFirstTransform();
  Iterator it(*this);
  // No mesh test is needed, because Add marks mesh surfaces only.
  while (auto* record = static_cast<StaticSceneData*>(it.Next())) {
    if (record->marks & kMarkEcoShadow) SplatEcoShadowOntoNode(record);
    if (record->shadowCasterCount > 0) SplatShadowsOntoNode(record);
  }
  SetGSRegister(c_frame1Register, static_cast<unsigned long>(frame));
}
