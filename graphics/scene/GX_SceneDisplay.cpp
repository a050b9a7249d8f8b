/*
 * Draws one camera's view of a scene into a viewport. Render makes the display current, sets the
 * dual-field state, culls the scene into the display lists and then draws the lists in slot order
 * between an opening clear and a closing step. The view's matrices and lens values also go into
 * globals that other code reads, so after a nested render the outer display has to publish its own
 * again. Drawing needs a viewport and a camera that belongs to a gxScene.
 */
#include "graphics/scene/GX_SceneDisplay.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "foundation/support/QOR_Profiler.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraMotionInterpolator.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_MatrixUtil.h"
#include "graphics/scene/GX_MotionInterpolation.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cstdint>

namespace {

// Graphics Synthesiser registers of the field set-ups.
constexpr unsigned long kRegisterXYOFFSET_1 = 0x18;
constexpr unsigned long kRegisterSCANMSK = 0x22;
constexpr unsigned long kRegisterSCISSOR_1 = 0x40;
// Device transform states.
constexpr gxRenderTransformState kTransformIdentity = gxRenderTransformState_Identity;
constexpr gxRenderTransformState kTransformWorldToCamera = gxRenderTransformState_WorldToCamera;
constexpr gxRenderTransformState kTransformProjection = gxRenderTransformState_CameraToProjection;
constexpr gxRenderTransformState kTransformModelToCamera = gxRenderTransformState_ModelToCamera;
// Clear flags of the device.
constexpr unsigned int kClearColour = 1;
constexpr unsigned int kClearDepth = 2;
// The node flags a display walks: (flags AND mask) = value.
constexpr unsigned int kCullFlagMask = 2;
constexpr unsigned int kCullFlagValue = 2;
// Pool set of the per-cull traversal info.
constexpr int kTraversalAllocationContext = 21;
// Pi / 180.
constexpr float kDisplayDegreesToRadians = 0.017453292f;
// Profiler tasks: culling, drawing, the rest.
constexpr int kTaskCull = 0;
constexpr int kTaskDraw = 1;
constexpr int kTaskOther = 2;
// The y offset field of XYOFFSET_1 (bits 32 to 47, 12.4 fixed point), and the half pixel of the second field.
constexpr int kOffsetShift = 32;
constexpr std::uint64_t kOffsetMask = 0xFFFF;
constexpr int kSubpixels = 16;
constexpr int kHalfLine = 8;

gxRenderDeviceBase& DisplayDevice() {
  return gxInternal_GetRenderDevice("gxSceneDisplay");
}

void SwitchProfilerTask(int task) {
  gxPerformanceManager::s_profiler.SwitchToTask(task);
}

// x0 | (x1 - 1) << 16 | y0 << 32 | (y1 - 1) << 48, each coordinate truncated.
std::uint64_t ScissorValue(const gxDeviceRect& r) {
  // Eleven bits are kept, so coordinates from 0 to 2047 survive. The right and bottom edges lose
  // one because the register holds the last pixel inside: a 640 by 448 area at the origin gives 0,
  // 639, 0 and 447, or 0x01BF0000027F0000.
  const auto field = [](float v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) & 0x7FF; };
  return field(r.left) | field(r.right - 1.0f) << 16 | field(r.top) << 32 | field(r.bottom - 1.0f) << 48;
}

float ViewAspect(const gxViewport& viewport) {
  const gxDeviceRect rect = viewport.GetScreenRect();
  // Height over width, not the reverse: 640 by 448 with a pixel ratio of 1 gives 0.7. The viewport
  // must have a width other than zero.
  return (rect.GetHeight() / rect.GetWidth()) * DisplayDevice().GetDisplayModeInfo(-1).pixelAspectRatio;
}

// World to the camera node's axes, then to camera space.
mlMatrix3x4 WorldToCamera(const gxCamera& camera) {
  mlTransform localToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(localToWorld, &camera);
  mlMatrix3x4 worldToLocal;
  mlMatrixInvert(worldToLocal, localToWorld.GetMatrix());
  mlMatrix3x4 out;
  mlMatrixMultiply(out, g_cameraLocalToCameraSpace, worldToLocal);
  return out;
}

void Projection(const gxCamera& camera, float aspect, mlMatrix4x4& out) {
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  camera.GetClipRange(nearDistance, farDistance);
  // Parallel cameras are sized by their frustum width, the others by an angle that the camera
  // keeps in degrees and the matrix code takes in radians. The perspective case also publishes
  // g_ps2CurrentTanHalfFOV, which callers must allow for.
  if (camera.GetProjectionType() == gxCamera::kProjectionParallel) {
    gxMatrixUtil::SetProjectionMatrixParallel(out, nearDistance, farDistance, aspect, camera.GetParallelFrustumWidth());
  } else {
    gxMatrixUtil::SetProjectionMatrixPerspective(out, nearDistance, farDistance, aspect,
                                                 camera.GetFieldOfView() * kDisplayDegreesToRadians);
  }
}

}  // namespace

// Read only when a display is created while no other exists, so a later change waits until every
// display is gone and a new one is made.
int g_defaultDisplayListSize = 5000;

namespace {

// Shared by every display: the default list and the number of live displays.
struct gxSceneDisplayShared {
  int instanceCount = 0;
  gxDisplayListPerNode* displayList = nullptr;
};
gxSceneDisplayShared s_shared;

}  // namespace

// Only the interpolator is owned. The viewport, camera, scene and display lists are borrowed and
// must outlive their use here.
struct gxSceneDisplay::Data {
  gxViewport* viewport = nullptr;
  gxCamera* camera = nullptr;
  gxScene* scene = nullptr;
  gxCameraMotionInterpolator* cameraInterpolator = nullptr;
  gxColor backgroundColor = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  unsigned int cullFlagMask = kCullFlagMask;
  unsigned int cullFlagValue = kCullFlagValue;
  int frameCounter = 0;
  bool clearDepthAtBegin = true;
  bool clearDepthAtEnd = false;
  gxDisplayList* displayLists[kDisplayListCount] = {};
  // The slot being drawn; -1 outside the drawing phase.
  int currentDisplayListIndex = -1;
  mlMatrix4x4 projection = mlMatrix4x4Identity;
  mlMatrix3x4 worldToCamera = mlMatrix3x4Identity;
  // The view as this display published it, for RestoreThisContext.
  float savedTanHalfFov = 1.0f;
  float savedFieldOfView = 0.0f;
  float savedNear = 1.0f;
  float savedFar = 10000.0f;
  float savedAspect = 1.0f;
  bool savedParallel = false;
  // This and the fog are looked up again by each successful RenderCull and belong to the scene.
  gxSceneEnvironment* environment = nullptr;
  gxSceneFog* fog = nullptr;
  int motionContext = kNoMotionContext;
};

gxSceneDisplay::gxSceneDisplay() {
  // The first display creates the list that all displays share, and the last one to go deletes it.
  if (s_shared.instanceCount++ == 0) s_shared.displayList = new gxDisplayListPerNode(g_defaultDisplayListSize);
  m_data = new Data;
  m_data->cameraInterpolator = new gxCameraMotionInterpolator;
  if (g_gxPS2_easyDualFieldEnabled) m_data->motionContext = 0;
  // Slot 0 starts with the shared list; the other slots stay null, and are skipped, until
  // SetDisplayList fills them.
  SetDisplayList(0, s_shared.displayList);
}

gxSceneDisplay::~gxSceneDisplay() {
  // The globals must not keep pointing at this display or its interpolator, and the comparison
  // needs m_data, so both tests come before the deletes.
  if (g_lastCameraMotionInterpolator == m_data->cameraInterpolator) g_lastCameraMotionInterpolator = nullptr;
  if (g_currentSceneDisplay == this) g_currentSceneDisplay = nullptr;
  delete m_data->cameraInterpolator;
  delete m_data;
  if (s_shared.instanceCount == 1) {
    delete s_shared.displayList;
    s_shared.displayList = nullptr;
  }
  --s_shared.instanceCount;
}

void gxSceneDisplay::SetViewport(gxViewport* viewport) {
  m_data->viewport = viewport;
}

void gxSceneDisplay::SetCamera(gxCamera* camera) {
  // Clearing the camera leaves the scene pointer as it was; RenderCull refuses to run on the
  // missing camera alone.
  if (camera == nullptr) {
    m_data->camera = nullptr;
    m_data->cameraInterpolator->SetCamera(nullptr);
    m_data->cameraInterpolator->SetCut();
    return;
  }
  m_data->camera = camera;
  // The scene is looked up only here, so a camera that moves to another tree must be set again. A
  // camera whose root is not a gxScene is dropped, and the display then draws nothing.
  m_data->scene = dynamic_cast<gxScene*>(camera->GetScene());
  if (m_data->scene == nullptr) m_data->camera = nullptr;
  m_data->cameraInterpolator->SetCamera(camera);
}

void gxSceneDisplay::SetDisplayList(int index, gxDisplayList* list) {
  // The index must lie from 0 to kDisplayListCount - 1. The list stays the caller's, and null
  // turns the slot off.
  m_data->displayLists[index] = list;
}

gxDisplayList* gxSceneDisplay::GetDisplayList(int index) const {
  return m_data->displayLists[index];
}

gxCamera* gxSceneDisplay::GetCamera() const {
  return m_data->camera;
}

gxViewport* gxSceneDisplay::GetViewport() const {
  return m_data->viewport;
}

gxScene* gxSceneDisplay::GetScene() const {
  return m_data->scene;
}

gxDisplayList* gxSceneDisplay::GetDefaultDisplayList() {
  // Null while no display exists.
  return s_shared.displayList;
}

void gxSceneDisplay::SetBackgroundColor(const gxColor& colour) {
  m_data->backgroundColor = colour;
}

void gxSceneDisplay::SetDepthClearMode(bool clearDepthAtBegin, bool clearDepthAtEnd) {
  m_data->clearDepthAtBegin = clearDepthAtBegin;
  m_data->clearDepthAtEnd = clearDepthAtEnd;
}

int gxSceneDisplay::GetCurrentFrame() const {
  // Counts the renders this display has finished; one refused by RenderCull does not count.
  return m_data->frameCounter;
}

int gxSceneDisplay::GetCurrentDisplayListIndex() const {
  return m_data->currentDisplayListIndex;
}

int gxSceneDisplay::GetMotionContext() const {
  return m_data->motionContext;
}

void gxSceneDisplay::SetMotionContext(int context) {
  m_data->motionContext = context;
}

gxCameraMotionInterpolator* gxSceneDisplay::GetCameraMotionInterpolator() const {
  return m_data->cameraInterpolator;
}

const mlMatrix4x4& gxSceneDisplay::GetProjection() const {
  // Holds the values of the last cull, or the identity before the first.
  return m_data->projection;
}

const mlMatrix3x4& gxSceneDisplay::GetWorldToCamera() const {
  return m_data->worldToCamera;
}

// Rendering.

void gxSceneDisplay::Render() {
  // Not null when this render runs inside another display's; that display gets its state back at
  // the end.
  gxSceneDisplay* previous = g_currentSceneDisplay;
  g_currentSceneDisplay = this;
  // Works on g_currentSceneDisplay, so it must follow the assignment above. It also refreshes the
  // dual-field flag tested a few lines below.
  SetDualContext();
  const float savedRatio = g_ps2CurrentTanHalfFOV_camera1camera2ratio;
  g_ps2CurrentTanHalfFOV_camera1camera2ratio = 1.0f;
  if (g_gxInternal_dualFieldRenderingEnabled) {
    ApplyCameraMotionInterpolator(m_data->cameraInterpolator, m_data->motionContext != kNoMotionContext);
  }
  // Kept in a local so that the node pinned here is the one unpinned at the end, even if SetCamera
  // is called in between.
  gxCamera* camera = m_data->camera;
  // The camera's transform stays put while the view is drawn; a pin it already had is kept.
  const bool pinnedBefore = camera && (camera->GetFlags() & gxSceneNode::kNodeTransformPinned);
  if (camera) camera->SetFlags(camera->GetFlags() | gxSceneNode::kNodeTransformPinned);
  // When the cull is refused, drawing is skipped but the restoring steps below still run.
  if (RenderCull()) {
    SwitchProfilerTask(kTaskDraw);
    BeginRenders();
    if (m_data->environment) m_data->environment->ApplyRenderState();
    for (int i = 0; i < kDisplayListCount; ++i) DisplayListRender(i);
    EndRenders();
  }
  // Must come before the outer display is restored: RestoreThisContext sets that display's own
  // dual mode, which this call would otherwise undo.
  SetDualTransformRenderMode(false, false, true, true);
  g_ps2CurrentTanHalfFOV_camera1camera2ratio = savedRatio;
  if (previous) {
    previous->RestoreThisContext();
  } else {
    g_currentSceneDisplay = nullptr;
  }
  // Only a pin made by this call is removed. A nested view through the same camera thus leaves the
  // outer view's pin in place.
  if (camera && !pinnedBefore) camera->SetFlags(camera->GetFlags() & ~gxSceneNode::kNodeTransformPinned);
}

bool gxSceneDisplay::RenderCull() {
  if (m_data->camera == nullptr || m_data->viewport == nullptr ||
      !gxPerformanceManagerInternal::g_performanceSwitchArray[gxPerformanceSwitch_SceneDisplayRender]) {
    return false;
  }
  g_currentSceneDisplay = this;
  // The cull fills the lists afresh, so the previous frame's contents must go first.
  for (gxDisplayList* list : m_data->displayLists) {
    if (list) list->Clear();
  }
  Cull();
  m_data->environment = m_data->scene ? m_data->scene->GetEnvironment() : nullptr;
  m_data->fog = m_data->environment ? m_data->environment->GetFog() : nullptr;
  return true;
}

void gxSceneDisplay::Cull() {
  SwitchProfilerTask(kTaskCull);
  if (m_data->scene && m_data->camera && m_data->viewport) {
    SetupTraversalMatrixContext();
    if (gxSceneEnvironment* environment = m_data->scene->GetEnvironment()) environment->ApplyRenderState();
    gxRenderDeviceBase& device = DisplayDevice();
    device.SetTransform(kTransformProjection, m_data->projection);
    device.SetTransform(kTransformWorldToCamera, mlMatrix4x4(m_data->worldToCamera));
    gxSceneTraversalInfo* info;
    {
      // The inner scope limits the allocation context to the traversal info; what the walk itself
      // allocates is not affected.
      qorMemoryAllocationContext context(kTraversalAllocationContext);
      info = new gxSceneTraversalInfo(m_data->displayLists, kDisplayListCount, *m_data->viewport, m_data->cullFlagMask,
                                      m_data->cullFlagValue, *m_data->camera);
    }
    *info->PushMatrix() = m_data->worldToCamera;
    // A cull can run inside another one, so the walk it interrupts is remembered and made current
    // again afterwards.
    gxSceneTraversalInfo* outer = gxSceneTraversalInfo::s_current_traversal_info;
    gxSceneTraversalInfo::SetTraversalInfo(info);
    TraverseScene();
    delete info;
    gxSceneTraversalInfo::SetTraversalInfo(outer);
  }
  SwitchProfilerTask(kTaskOther);
}

void gxSceneDisplay::TraverseScene() {
  if (m_data->scene) m_data->scene->Cull();
}

void gxSceneDisplay::SetupTraversalMatrixContext() {
  // The camera and viewport are used without a test, so callers check them first, as Cull does.
  const gxCamera& camera = *m_data->camera;
  m_data->worldToCamera = WorldToCamera(camera);
  g_worldToCameraSpace = m_data->worldToCamera;
  const float aspect = ViewAspect(*m_data->viewport);
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  camera.GetClipRange(nearDistance, farDistance);
  Projection(camera, aspect, m_data->projection);
  if (camera.GetProjectionType() == gxCamera::kProjectionParallel) {
    g_parallelProjection = true;
    // Stays raised through culling and drawing until EndRenders lowers it, so a parallel cull must
    // be followed by EndRenders before a perspective view is culled.
    gxCullTraversalInternal::g_allInView = true;
    g_halfParallelFrustumWidth = camera.GetParallelFrustumWidth() / 2.0f;
  } else {
    g_parallelProjection = false;
    g_ps2CurrentFieldOfView = camera.GetFieldOfView() * kDisplayDegreesToRadians;
  }
  g_ps2CurrentAspectRatio = aspect;
  g_ps2CurrentNearClip = nearDistance;
  g_ps2CurrentFarClip = farDistance;
  // Read after Projection has run, because building a perspective matrix is what updates the
  // tangent. For a parallel camera the field of view saved next is whatever was current before.
  m_data->savedTanHalfFov = g_ps2CurrentTanHalfFOV;
  m_data->savedFieldOfView = g_ps2CurrentFieldOfView;
  m_data->savedNear = nearDistance;
  m_data->savedFar = farDistance;
  m_data->savedAspect = aspect;
  m_data->savedParallel = g_parallelProjection;
}

void gxSceneDisplay::SetDeviceViewport() {
  if (m_data->viewport == nullptr) return;
  const gxDeviceRect rect = m_data->viewport->GetScreenRect();
  gxDeviceViewport record;
  // Each edge is truncated by itself and the size is taken from the results, so neighbouring
  // viewports meet exactly. Edges at 0.5 and 320.5 give x 0 and width 320, and a neighbour
  // starting at 320.5 begins at 320.
  record.x = static_cast<int>(rect.left);
  record.y = static_cast<int>(rect.top);
  record.width = static_cast<int>(rect.right) - record.x;
  record.height = static_cast<int>(rect.bottom) - record.y;
  record.background = gxInternal_PackScaledColor(m_data->backgroundColor, 1.0f);
  record.passThrough = 0;
  record.minDepth = 0.0f;
  record.maxDepth = 1.0f;
  DisplayDevice().SetViewport(record);
}

void gxSceneDisplay::ClearViewport(bool clearDepth, bool depthOnly) {
  SetDeviceViewport();
  // The opening clear passes depthOnly false and gives flags 3, or 1 when depth is to be kept,
  // with depth set to 1. The closing clear passes true twice and gives flag 2 with depth set to 0.
  // Asking for depth only without a depth clear gives 0, and the device is not called.
  const unsigned int flags = (depthOnly ? 0u : kClearColour) | (clearDepth ? kClearDepth : 0u);
  const unsigned int colour = depthOnly ? 0u : gxInternal_PackScaledColor(m_data->backgroundColor, 1.0f);
  const float depth = depthOnly ? 0.0f : 1.0f;
  if (flags != 0) DisplayDevice().ClearViewport(flags, colour, depth, 0);
}

void gxSceneDisplay::BeginRenders() {
  SetDeviceViewport();
  ClearViewport(m_data->clearDepthAtBegin, false);
}

void gxSceneDisplay::DisplayListRender(int index) {
  gxDisplayList* list = GetDisplayList(index);
  // An empty slot returns before the current index changes and before a fog pass is opened, so
  // BeginFogPass and EndFogPass stay paired.
  if (list == nullptr) return;
  m_data->currentDisplayListIndex = index;
  if (m_data->fog) m_data->fog->BeginFogPass(index);
  if (m_data->motionContext != kNoMotionContext) SetDeviceViewport();
  gxDisplayList::CollectPreRenderResourceUsage();
  list->Render();
  gxDisplayList::CollectPostRenderResourceUsage();
  if (m_data->fog) m_data->fog->EndFogPass(index);
}

void gxSceneDisplay::EndRenders() {
  m_data->currentDisplayListIndex = -1;
  // Runs after the last list, so the depth left behind by this view does not reach whatever is
  // drawn next.
  if (m_data->clearDepthAtEnd) ClearViewport(true, true);
  gxRenderDeviceBase& device = DisplayDevice();
  device.SetTransform(kTransformIdentity, mlMatrix4x4Identity);
  // With world-to-camera as the model transform, geometry drawn afterwards without a matrix of its
  // own is taken as lying in world space.
  device.SetTransform(kTransformModelToCamera, mlMatrix4x4(g_worldToCameraSpace));
  ++m_data->frameCounter;
  SwitchProfilerTask(kTaskOther);
  gxCullTraversalInternal::g_allInView = false;
}

void gxSceneDisplay::RestoreThisContext() {
  // Called on the outer display once a nested one has finished, which left the profiler on another
  // task and its own view in the globals. The values put back are those kept by the last
  // SetupTraversalMatrixContext.
  SwitchProfilerTask(kTaskDraw);
  g_currentSceneDisplay = this;
  g_ps2CurrentTanHalfFOV = m_data->savedTanHalfFov;
  g_ps2CurrentFieldOfView = m_data->savedFieldOfView;
  g_ps2CurrentNearClip = m_data->savedNear;
  g_ps2CurrentFarClip = m_data->savedFar;
  g_ps2CurrentAspectRatio = m_data->savedAspect;
  // The nested view's world-to-camera and projection type are not this view's either.
  g_parallelProjection = m_data->savedParallel;
  g_worldToCameraSpace = m_data->worldToCamera;
  gxRenderDeviceBase& device = DisplayDevice();
  device.SetTransform(kTransformProjection, m_data->projection);
  device.SetTransform(kTransformWorldToCamera, mlMatrix4x4(m_data->worldToCamera));
  if (m_data->environment) m_data->environment->ApplyRenderState();
  // Relies on g_currentSceneDisplay having been set above, and refreshes the flag tested next.
  SetDualContext();
  if (g_gxInternal_dualFieldRenderingEnabled) {
    ApplyCameraMotionInterpolator(m_data->cameraInterpolator, m_data->motionContext != kNoMotionContext);
  }
}

bool gxSceneDisplay::TransformPointToScreen(const mlVector3D& worldPoint, mlVector2D& screen) const {
  // On each false return the output is left unwritten. The matrices are built afresh from the
  // camera, so no earlier render is needed.
  if (m_data->camera == nullptr || m_data->viewport == nullptr) return false;
  const gxCamera& camera = *m_data->camera;
  const mlVector3D p = WorldToCamera(camera).TransformPoint(worldPoint);
  // Building the projection must not change the tangent the current view published.
  const float publishedTangent = g_ps2CurrentTanHalfFOV;
  mlMatrix4x4 projection;
  Projection(camera, ViewAspect(*m_data->viewport), projection);
  g_ps2CurrentTanHalfFOV = publishedTangent;
  const mlVector4D clip = projection.TransformVector(mlVector4D(p.x, p.y, p.z, 1.0f));
  float nearDistance = 0.0f;
  float farDistance = 0.0f;
  camera.GetClipRange(nearDistance, farDistance);
  // Refuses points in front of the near distance or behind the eye. With a positive near distance
  // this also keeps the divisions below away from zero.
  if (clip.w < nearDistance) return false;
  const float nx = clip.x / clip.w;
  const float ny = clip.y / clip.w;
  // Written as a negated range test so that a NaN is refused too. Points exactly on the border
  // count as visible.
  if (!(nx >= -1.0f && nx <= 1.0f && ny >= -1.0f && ny <= 1.0f)) return false;
  const gxDeviceRect rect = m_data->viewport->GetScreenRect();
  // Maps -1 to 1 onto the viewport, with y flipped because screen y grows downwards. In a 640 by
  // 448 viewport at the origin, 0.5 and 0.5 give x 480 and y 112.
  screen.x = rect.left + (0.5f + 0.5f * nx) * (rect.right - rect.left);
  screen.y = rect.top + (0.5f - 0.5f * ny) * (rect.bottom - rect.top);
  return true;
}

// Dual-field set-up.

void gxSceneDisplay::SetDualContext() {
  // Acts on the current display, not on the object it is called through, and does nothing when
  // there is none.
  gxSceneDisplay* display = g_currentSceneDisplay;
  if (display == nullptr) return;
  // Must come before the mode is set, since dual mode reads the viewport back from the device.
  display->SetDeviceViewport();
  SetDualTransformRenderMode(display->m_data->motionContext != kNoMotionContext, false, true, true);
  // A request for dual-field rendering takes effect only here, so the flag does not change in the
  // middle of a view.
  g_gxInternal_dualFieldRenderingEnabled = g_gxInternal_requestDualFieldRendering;
  g_ps2Internal_disableDisplayBlending = g_gxInternal_dualFieldRenderingEnabled;
  if (g_shaderGroupForDualTransform) {
    // The shared shader group is switched both ways on each call, since the view before may have
    // used the other mode.
    const bool dual = g_gxInternal_dualFieldRenderingEnabled;
    g_shaderGroupForDualTransform->SetVertexFormatShaderBlock(gxVertexFormat_PCT,
                                                              dual ? g_shadersForTrackDualPCT : g_shadersForTrackPCT);
    g_shaderGroupForDualTransform->SetVertexFormatShaderBlock(gxVertexFormat_PNT,
                                                              dual ? g_shadersForTrackDualPNT : g_shadersForTrackPNT);
  }
}

void gxSceneDisplay::SetDualTransformRenderMode(bool dual, bool, bool, bool) {
  if (!dual) {
    SetDualTranformRegisters(0, kRegisterSCISSOR_1, 0, g_ps2GSRegisterArray[kRegisterSCISSOR_1]);
    // The second register pair, which dual mode uses for XYOFFSET_1, goes to SCANMSK with 0, a
    // value that masks no scan lines.
    SetDualTranformRegisters(1, kRegisterSCANMSK, 0, 0);
    return;
  }
  gxDeviceViewport viewport;
  DisplayDevice().GetViewport(viewport);
  gxDeviceRect first(static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                     static_cast<float>(viewport.x + viewport.width), static_cast<float>(viewport.y + viewport.height));
  // Only the vertical edges are scaled. A factor of 2 leaves them alone, while a factor of 1
  // halves them, so a bottom edge at 448 becomes 224.
  if (g_gxBetwixtIsEnabled) {
    first.top *= 0.5f * g_gxBetwixtSupersamplingFactorY;
    first.bottom *= 0.5f * g_gxBetwixtSupersamplingFactorY;
  }
  gxDeviceRect second = first;
  // The second field's area is the first one moved down by the field offset, with the same size.
  second.Translate(0.0f, static_cast<float>(g_gxBetwixtFieldOffset));
  SetDualTranformRegisters(0, kRegisterSCISSOR_1, ScissorValue(first), ScissorValue(second));
  const std::uint64_t offset = g_ps2GSRegisterArray[kRegisterXYOFFSET_1];
  // The hardware subtracts this offset from vertex positions, so lowering it moves the picture
  // down. For a field offset of 224 lines, 224 * 16 + 8 = 3592 is taken off, and a y offset of
  // 32000 becomes 28408. The extra 8 is the half line between the fields, and the mask keeps the
  // result within its 16 bits.
  const std::uint64_t y =
      ((offset >> kOffsetShift) - static_cast<std::uint64_t>(g_gxBetwixtFieldOffset * kSubpixels + kHalfLine)) &
      kOffsetMask;
  // Only the y field is replaced; the x offset and the remaining bits are the same for both
  // fields.
  const std::uint64_t secondOffset = (offset & ~(kOffsetMask << kOffsetShift)) | y << kOffsetShift;
  SetDualTranformRegisters(1, kRegisterXYOFFSET_1, offset, secondOffset);
}
