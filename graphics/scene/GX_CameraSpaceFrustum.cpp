/*
 * Turns a camera and a viewport into the sines, cosines and limits of a view volume, then sorts
 * bounding spheres against it. The sphere test moves the centre into camera space, returns at once
 * for a sphere wholly beyond a plane or too small on screen, and otherwise collects flags for the
 * planes it crosses. The culling ratio is a global read during the test, so it must be set
 * beforehand.
 */
#include "graphics/scene/GX_CameraSpaceFrustum.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_Camera.h"

#include <cmath>

namespace {

// Degrees of the whole field of view to radians of its half: pi / 360.
constexpr float kHalfFovDegreesToRadians = 0.0087266462f;
// 1 / 2047: the guard band is the display mode's size over the rasteriser's 2047-pixel reach.
constexpr float kGuardBandScale = 0.00048851979f;
constexpr int kCurrentDisplayMode = -1;

// Each outside value holds its plane's bit twice, in the cut bits and 16 places higher: left is
// 0x01 | 0x01 << 16. The guard values are the same bits moved up by 24.
constexpr unsigned int kOutsideNear = 0x00200020;
constexpr unsigned int kOutsideFar = 0x00040004;
constexpr unsigned int kOutsideLeft = 0x00010001;
constexpr unsigned int kOutsideRight = 0x00020002;
constexpr unsigned int kOutsideBottom = 0x00100010;
constexpr unsigned int kOutsideTop = 0x00080008;
constexpr unsigned int kGuardLeft = 0x01000000;
constexpr unsigned int kGuardRight = 0x02000000;
constexpr unsigned int kGuardBottom = 0x10000000;
constexpr unsigned int kGuardTop = 0x08000000;

}  // namespace

float g_currentScreenspaceCullingRatio = 1.0f;
bool gxCullTraversalInternal::g_allInView = false;

gxCameraSpaceFrustum::gxCameraSpaceFrustum(const gxCamera& camera, const gxViewport& viewport) {
  camera.GetClipRange(m_near, m_far);
  const float halfFov = mlAngleNormalise(camera.GetFieldOfView() * kHalfFovDegreesToRadians);
  mlSinCosFast(halfFov, &m_sinHalfFov, &m_cosHalfFov);
  const gxDeviceRect rect = viewport.GetScreenRect();
  const float width = rect.GetWidth();
  const float height = rect.GetHeight();
  // Half the width spans tan(half angle) at distance 1: 90 degrees across 640 pixels gives 1 /
  // 320.
  m_pixelSize = (m_sinHalfFov / m_cosHalfFov) / (0.5f * width);
  const gxDisplayModeInfo mode =
      gxInternal_GetRenderDevice("gxCameraSpaceFrustum").GetDisplayModeInfo(kCurrentDisplayMode);
  // The vertical half-angle's tangent is the horizontal one times k; normalising (cos / k, sin)
  // yields its cosine and sine without an arctangent. At 90 degrees on 640 by 448 square pixels, k
  // is 0.7 and the half-angle about 35 degrees.
  const float k = (height / width) * mode.pixelAspectRatio;
  const float normalX = m_cosHalfFov / k;
  const float normalY = m_sinHalfFov;
  const float scale = mlInvSqrt(normalX * normalX + normalY * normalY);
  m_verticalCos = normalX * scale;
  m_verticalSin = normalY * scale;
  m_guardBandX = static_cast<float>(mode.width) * kGuardBandScale;
  m_guardBandY = static_cast<float>(mode.height) * kGuardBandScale;
}

void gxCameraSpaceFrustum::GetClipRange(float& nearDistance, float& farDistance) const {
  nearDistance = m_near;
  farDistance = m_far;
}

void gxCameraSpaceFrustum::SetFarClip(float farDistance) {
  if (farDistance < m_far) gxCullTraversalInternal::g_allInView = false;
  m_far = farDistance;
}

unsigned int gxCameraSpaceFrustum::TestBoundingSphereInternal(const gxBoundingVolume& volume,
                                                              const mlMatrix3x4& m) const {
  const mlVector3D& c = volume.GetSphereCentre();
  const float px = m.row0.x * c.x + m.row1.x * c.y + m.row2.x * c.z + m.row3.x;
  const float py = m.row0.y * c.x + m.row1.y * c.y + m.row2.y * c.z + m.row3.y;
  const float z = m.row0.z * c.x + m.row1.z * c.y + m.row2.z * c.z + m.row3.z;
  // The first row's length stands for the scale in every direction, so the matrix must scale
  // uniformly.
  const float s = std::sqrt(m.row0.x * m.row0.x + m.row0.y * m.row0.y + m.row0.z * m.row0.z);
  const float r = volume.GetSphereRadius() * s;

  if (z + r <= m_near) return kOutsideNear;
  if (!(z - r < m_far)) return kOutsideFar;
  // At 1 / 320 per pixel and a ratio of 1, a sphere 640 away needs a radius of at least 2 to stay.
  if (r < z * g_currentScreenspaceCullingRatio * m_pixelSize) return kOutsideFar;
  const float a = m_sinHalfFov * z;
  const float b = m_cosHalfFov * px;
  // The sum and difference of a and b are the centre's distances to the side planes. At 90
  // degrees, z = 10, px = -12 and r = 1 give a = 7.07 and b = -8.49; 8.07 <= 8.49, so the sphere
  // is wholly off to the left.
  if (a + r <= -b) return kOutsideLeft;
  if (a + r <= b) return kOutsideRight;
  const float cy = m_verticalSin * z;
  const float e = m_verticalCos * py;
  if (cy + r <= -e) return kOutsideBottom;
  if (cy + r <= e) return kOutsideTop;

  unsigned int flags = 0;
  if (z - r < m_near) flags |= kPlaneNear;
  if (z + r > m_far) flags |= kPlaneFar;
  const float aInner = a - r;
  if (aInner < -b) {
    flags |= kPlaneLeft;
    if (aInner < -b * m_guardBandX) flags |= kGuardLeft;
  }
  if (aInner < b) {
    flags |= kPlaneRight;
    if (aInner < b * m_guardBandX) flags |= kGuardRight;
  }
  const float cInner = cy - r;
  if (cInner < -e) {
    flags |= kPlaneBottom;
    if (cInner < -e * m_guardBandY) flags |= kGuardBottom;
  }
  if (cInner < e) {
    flags |= kPlaneTop;
    if (cInner < e * m_guardBandY) flags |= kGuardTop;
  }
  return flags;
}
