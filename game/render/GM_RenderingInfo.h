// The rendering information of the view being drawn: the camera's transforms and matrices and the mapping of
// world positions to the screen, current (GetInstance) while the view draws; instances nest, each making its
// predecessor current again when it ends. Shaders and effects read it.
#pragma once
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/util/UT_CircularArray.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"

class gxSceneDisplay;

// Rendering history kept across frames by its owner: each finished frame's camera transform.
struct gmRenderingPersistantInfo {
  utCircularArray<mlTransform> cameraHistory;
};

class gmRenderingInfo {
 public:
  // keepHistory 0 clears the persistent info's history (when there is persistent info).
  gmRenderingInfo(gxSceneDisplay& sceneDisplay, gmRenderingPersistantInfo* persistentInfo, int keepHistory);
  ~gmRenderingInfo();
  gmRenderingInfo(const gmRenderingInfo&) = delete;
  gmRenderingInfo& operator=(const gmRenderingInfo&) = delete;

  static gmRenderingInfo* GetInstance() { return s_instance; }

  const mlMatrix3x4& GetWorldToCameraFrustumSpace() const { return m_worldToCameraFrustumSpace; }
  const gxCameraSpaceFrustum& GetCameraSpaceFrustum() const { return m_cameraSpaceFrustum; }
  const mlMatrix4x4& GetCameraFrustumToWorldSpace() const { return m_cameraFrustumToWorldSpace; }
  // The device's world-to-camera and projection transforms with the screen offset, over the near clip;
  // made the first time it is asked for.
  const mlMatrix4x4& GetWorldToScreen();
  // Screen position (x, y) and depth; a point behind the camera gives (0, 0, 0).
  mlVector3D WorldToScreenSpace(const mlVector3D& p);

  const mlTransform& GetCameraToWorld() const { return m_cameraToWorld; }
  const mlTransform& GetWorldToCamera() const { return m_worldToCamera; }
  float GetWorldToCameraScale() const { return m_worldToCameraScale; }
  const mlVector3D& GetCameraAxisX() const { return m_cameraAxisX; }
  const mlVector3D& GetCameraAxisY() const { return m_cameraAxisY; }
  const mlVector3D& GetCameraAxisZ() const { return m_cameraAxisZ; }
  float GetFieldOfView() const { return m_fieldOfView; }
  float GetTanHalfFieldOfView() const { return m_tanHalfFieldOfView; }
  float GetScreenCentreX() const { return m_screenCentre[0]; }
  float GetScreenCentreY() const { return m_screenCentre[1]; }
  float GetScreenHalfSizeX() const { return m_screenHalfSize[0]; }
  float GetScreenHalfSizeY() const { return m_screenHalfSize[1]; }
  float GetNearClip() const { return m_nearClip; }
  float GetFarClip() const { return m_farClip; }
  float GetAspect() const { return m_aspect; }
  gxSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }

  // Tests set the screen mapping directly.
  void SetWorldToScreen(const mlMatrix4x4& m) {
    m_worldToScreen = m;
    m_worldToScreenDirty = false;
  }

 private:
  static gmRenderingInfo* s_instance;

  gxSceneDisplay* m_sceneDisplay;
  mlTransform m_cameraToWorld;
  mlTransform m_worldToCamera;
  mlMatrix3x4 m_worldToCameraFrustumSpace;
  mlMatrix4x4 m_worldToScreen = mlMatrix4x4Identity;
  mlMatrix4x4 m_cameraFrustumToWorldSpace;
  float m_worldToCameraScale = 1.0f;
  bool m_worldToScreenDirty = true;
  mlVector3D m_cameraAxisZ;
  mlVector3D m_cameraAxisY;
  mlVector3D m_cameraAxisX;
  float m_fieldOfView = 0.0f;
  float m_tanHalfFieldOfView = 0.0f;
  float m_tanHalfFieldOfViewSquared = 0.0f;
  float m_cosHalfFieldOfView = 0.0f;
  float m_inverseSinHalfFieldOfView = 0.0f;
  float m_inverseTanHalfFieldOfView = 0.0f;
  float m_screenCentre[2] = {0.0f, 0.0f};
  float m_screenHalfSize[2] = {0.0f, 0.0f};
  gxCameraSpaceFrustum m_cameraSpaceFrustum;
  gmRenderingPersistantInfo* m_persistentInfo;
  gmRenderingInfo* m_previous;
  mlxFrustum m_worldFrustum;
  float m_nearClip = 0.0f;
  float m_farClip = 0.0f;
  float m_cameraTanHalfFieldOfView = 0.0f;
  float m_aspect = 1.0f;
  mlTransform m_cameraToWorldCopy;
};
