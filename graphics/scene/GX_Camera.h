// A scene node that a view looks from, along its local +X axis with +Z up. It holds the clip range and the
// horizontal field of view, always within 0.001 to 179 degrees, with its half-angle tangent cached.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gxCamera : public gxSceneNode {
 public:
  enum ProjectionType : int {
    kProjectionPerspective = 0,
    kProjectionParallel = 1,
  };

  // Named "(unnamed camera)", with a transform of its own that is kept even when it is the identity.
  gxCamera();
  ~gxCamera() override;

  float GetFieldOfView() const;
  // Clamped to 0.001..179 degrees; the tangent is recomputed.
  void SetFieldOfView(float degrees);
  float GetTanHalfFieldOfView() const;
  // Stored as given, unchecked.
  void GetClipRange(float& nearDistance, float& farDistance) const;
  void SetClipRange(float nearDistance, float farDistance);
  float GetParallelFrustumWidth() const;
  void SetParallelFrustumWidth(float width);
  ProjectionType GetProjectionType() const;
  void SetProjectionType(ProjectionType type);

  // Near, far and the field of view (clamped as it is read) on one line, then the node data. The projection
  // type and the parallel width are not stored: a camera read back is perspective with width 100.
  void SerialiseData(pkSerialiser& s) override;
  // The node data, then every projection parameter.
  void CloneData(gxSceneNode& target) const override;

  void LinkMe() {}

 private:
  struct Data;
  Data* m_data;
};
