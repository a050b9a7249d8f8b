// The view volume of one cull pass in camera space (z depth in front of the camera, x right, y up), and the
// test that tells whether a bounding sphere lies outside it, cuts some planes or leaves the guard band.
#pragma once

class mlMatrix3x4;
class gxBoundingVolume;
class gxCamera;
class gxViewport;

// Scales the screen-size test: spheres smaller on screen than this many pixels of radius are culled.
extern float g_currentScreenspaceCullingRatio;

namespace gxCullTraversalInternal {
// Set while the subtree being walked is known to lie inside the frustum.
extern bool g_allInView;
}  // namespace gxCullTraversalInternal

class gxCameraSpaceFrustum {
 public:
  // Plane flags of the sphere test: bits 0x3F cut planes, 0x3F0000 wholly outside, 0x1B000000 guard band.
  static constexpr unsigned int kPlaneLeft = 0x01;
  static constexpr unsigned int kPlaneRight = 0x02;
  static constexpr unsigned int kPlaneFar = 0x04;
  static constexpr unsigned int kPlaneTop = 0x08;
  static constexpr unsigned int kPlaneBottom = 0x10;
  static constexpr unsigned int kPlaneNear = 0x20;
  static constexpr unsigned int kAllPlanes = 0x3F;
  static constexpr unsigned int kOutsideMask = 0x3F0000;
  static constexpr unsigned int kOutsideShift = 16;
  static constexpr unsigned int kGuardBandShift = 24;

  // From the camera's clip range and field of view, the viewport's size and the render device's current
  // display mode (a missing device is fatal).
  gxCameraSpaceFrustum(const gxCamera& camera, const gxViewport& viewport);

  void GetClipRange(float& nearDistance, float& farDistance) const;
  // A nearer far plane first makes the walk test the nodes below against the planes again.
  void SetFarClip(float farDistance);
  // The size of one pixel at distance 1.
  float GetPixelSize() const { return m_pixelSize; }

  unsigned int TestBoundingSphereInternal(const gxBoundingVolume& volume, const mlMatrix3x4& modelToCamera) const;
  unsigned int TestBoundingSphere(const gxBoundingVolume& volume, const mlMatrix3x4& modelToCamera) const {
    return TestBoundingSphereInternal(volume, modelToCamera);
  }

 private:
  float m_near;
  float m_far;
  float m_cosHalfFov;
  float m_sinHalfFov;
  float m_verticalCos;
  float m_verticalSin;
  float m_guardBandX;
  float m_guardBandY;
  float m_pixelSize;
};
