/*
 * Gathers what drawing needs to know about one scene display's camera and viewport: transforms,
 * axes, field-of-view terms and screen extents. The constructor computes nearly all of it at once
 * and makes the object current; the destructor makes the previous one current again and records
 * the camera in the persistent history. Only the world-to-screen matrix is left for later, built
 * from the device's transforms on first request and then kept. WorldToScreenSpace relies on that
 * matrix and the stored screen extents.
 */
#include "game/render/GM_RenderingInfo.h"

#include "game/render/GM_RenderFatal.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cmath>

gmRenderingInfo* gmRenderingInfo::s_instance = nullptr;

namespace gmRenderingInfoImpl {

// Runs inside the constructor's initialiser list, so a missing camera stops the game before the
// frustum is built from it.
const gxCamera& CameraOf(const gxSceneDisplay& display) {
  if (display.GetCamera() == nullptr) gmRenderFatal("gmRenderingInfo: scene display without a camera");
  return *display.GetCamera();
}

const gxViewport& ViewportOf(const gxSceneDisplay& display) {
  if (display.GetViewport() == nullptr) gmRenderFatal("gmRenderingInfo: scene display without a viewport");
  return *display.GetViewport();
}

// Engine camera axes to frustum axes.
const mlMatrix3x4 kAxisConversion(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(-1.0f, 0.0f, 0.0f),
                                  mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));

float Length(const mlVector3D& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace gmRenderingInfoImpl

using namespace gmRenderingInfoImpl;

// Objects form a stack through m_previous, which takes the old s_instance before the body replaces
// it. They must therefore be destroyed in reverse order of creation.
gmRenderingInfo::gmRenderingInfo(gxSceneDisplay& sceneDisplay, gmRenderingPersistantInfo* persistentInfo,
                                 int keepHistory)
    : m_sceneDisplay(&sceneDisplay),
      m_cameraSpaceFrustum(CameraOf(sceneDisplay), ViewportOf(sceneDisplay)),
      m_persistentInfo(persistentInfo),
      m_previous(s_instance) {
  const gxCamera& camera = CameraOf(sceneDisplay);
  const gxViewport& viewport = ViewportOf(sceneDisplay);
  gxSceneUtil::BuildLocalToWorldTransform(m_cameraToWorld, &camera);
  m_worldToCamera = m_cameraToWorld;
  m_worldToCamera.Invert();
  m_worldToScreenDirty = true;
  m_worldFrustum.ResetClipPlanes();

  s_instance = this;
  // With keepHistory 0 the cameras recorded by earlier objects are dropped, so the history
  // restarts with the one this object's destructor adds.
  if (m_persistentInfo != nullptr && keepHistory == 0) m_persistentInfo->cameraHistory.Clear();

  m_worldToScreen = mlMatrix4x4Identity;
  camera.GetClipRange(m_nearClip, m_farClip);
  m_cameraTanHalfFieldOfView = camera.GetTanHalfFieldOfView();
  const gxDeviceRect rect = viewport.GetScreenRect();
  float pixelAspect = 1.0f;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    pixelAspect = device->GetDisplayModeInfo(device->GetDisplayMode()).pixelAspectRatio;
  // Height over width: a 640 by 448 rectangle with square pixels gives 0.7. A rectangle of zero
  // width falls back to the pixel aspect alone.
  m_aspect = rect.GetWidth() != 0.0f ? rect.GetHeight() / rect.GetWidth() * pixelAspect : pixelAspect;
  m_cameraToWorldCopy = m_cameraToWorld;

  // The right-hand matrix applies first: world to camera, then the change of axes.
  mlMatrixMultiply(m_worldToCameraFrustumSpace, kAxisConversion, m_worldToCamera.GetMatrix());
  // Rotation and the axis change keep lengths, so with uniform scale the length of one row is the
  // scale itself.
  m_worldToCameraScale = Length(m_worldToCameraFrustumSpace.row0);
  mlMatrix3x4 inverse;
  mlMatrixInvert(inverse, m_worldToCameraFrustumSpace);
  m_cameraFrustumToWorldSpace = mlMatrix4x4(inverse);

  const mlMatrix3x4& toWorld = m_cameraToWorld.GetMatrix();
  // The camera's scale is divided out so that the axes come out at unit length; a scale of 0 is
  // replaced by 1 to avoid dividing by zero.
  const float scale = m_cameraToWorld.GetScale() != 0.0f ? m_cameraToWorld.GetScale() : 1.0f;
  auto axis = [&](const mlVector3D& local) {
    const mlVector3D v = toWorld.TransformVector(local);
    return mlVector3D(v.x / scale, v.y / scale, v.z / scale);
  };
  m_cameraAxisZ = axis(mlVector3D(0.0f, 0.0f, 1.0f));
  m_cameraAxisY = axis(mlVector3D(0.0f, 1.0f, 0.0f));
  m_cameraAxisX = axis(mlVector3D(1.0f, 0.0f, 0.0f));

  // Degrees to radians. A 90-degree view gives a half angle of about 0.785, a tangent of 1 and an
  // inverse sine of about 1.414.
  m_fieldOfView = camera.GetFieldOfView() * 0.0174533f;
  const float half = m_fieldOfView * 0.5f;
  m_tanHalfFieldOfView = std::tan(half);
  m_tanHalfFieldOfViewSquared = m_tanHalfFieldOfView * m_tanHalfFieldOfView;
  m_cosHalfFieldOfView = std::cos(half);
  // A zero field of view yields 0 for both inverses instead of infinity.
  m_inverseSinHalfFieldOfView = std::sin(half) != 0.0f ? 1.0f / std::sin(half) : 0.0f;
  m_inverseTanHalfFieldOfView = m_tanHalfFieldOfView != 0.0f ? 1.0f / m_tanHalfFieldOfView : 0.0f;
  // A rectangle from 0 to 640 across has its centre at 320 and a half size of 320.
  m_screenCentre[0] = (rect.left + rect.right) * 0.5f;
  m_screenCentre[1] = (rect.top + rect.bottom) * 0.5f;
  m_screenHalfSize[0] = rect.GetWidth() * 0.5f;
  m_screenHalfSize[1] = rect.GetHeight() * 0.5f;
}

gmRenderingInfo::~gmRenderingInfo() {
  s_instance = m_previous;
  if (m_persistentInfo != nullptr) {
    m_persistentInfo->cameraHistory.Add(
        mlTransform(m_cameraToWorld.GetRotation(), m_cameraToWorld.GetTranslation(), m_cameraToWorld.GetScale()));
  }
}

// The first call fixes the result for this object's life, as nothing here sets the dirty flag
// again. The device must hold the right camera and projection transforms by then. Without a device
// both stay identity and the display size counts as 0.
const mlMatrix4x4& gmRenderingInfo::GetWorldToScreen() {
  if (!m_worldToScreenDirty) return m_worldToScreen;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  mlMatrix4x4 m = mlMatrix4x4Identity;
  mlMatrix4x4 projection = mlMatrix4x4Identity;
  float w = 0.0f;
  float h = 0.0f;
  if (device != nullptr) {
    device->GetTransform(gxRenderTransformState_WorldToCamera, &m);
    device->GetTransform(gxRenderTransformState_CameraToProjection, &projection);
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(device->GetDisplayMode());
    w = static_cast<float>(info.width);
    h = static_cast<float>(info.height);
  }
  mlMatrix4x4 world;
  mlMatrixMultiply(world, projection, m);
  mlMatrix4x4 offset = mlMatrix4x4Identity;
  // The last row is the translation: a display 640 wide gives 320 - 2048 = -1728 in x.
  offset.row3 = mlVector4D(w / 2.0f - 2048.0f, h / 2.0f - 2048.0f, 0.0f, 1.0f);
  mlMatrixMultiply(m_worldToScreen, offset, world);
  // A device without a near clip yet leaves the matrix undivided rather than infinite.
  const float nearClip = g_ps2CurrentNearClip != 0.0f ? g_ps2CurrentNearClip : 1.0f;
  // Every element is divided by the same number, so ratios such as x / w stay the same.
  for (mlVector4D* row : {&m_worldToScreen.row0, &m_worldToScreen.row1, &m_worldToScreen.row2, &m_worldToScreen.row3}) {
    row->x /= nearClip;
    row->y /= nearClip;
    row->z /= nearClip;
    row->w /= nearClip;
  }
  m_worldToScreenDirty = false;
  return m_worldToScreen;
}

// A point with negative w returns all zeros, which callers must not take for a real position.
// Otherwise x / w of 0.5 with centre and half size 320 lands at 320 + 160 = 480.
mlVector3D gmRenderingInfo::WorldToScreenSpace(const mlVector3D& p) {
  const mlVector4D v = GetWorldToScreen().TransformVector(mlVector4D(p.x, p.y, p.z, 1.0f));
  if (v.w < 0.0f) return mlVector3D(0.0f, 0.0f, 0.0f);
  const float k = 1.0f / v.w;
  return mlVector3D(m_screenCentre[0] + m_screenHalfSize[0] * v.x * k, m_screenCentre[1] + m_screenHalfSize[1] * v.y * k,
                    v.z * k);
}
