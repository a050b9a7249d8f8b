// A light with the parameters of the authoring tool it came from: the tool's light type, whether it is on,
// the point it looks at (in the parent's space, so it moves with the node's coordinates) and its cone and
// falloff. Class name "LightSoftImage".
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_Light.h"

class gxLightSoftImage : public gxLight {
 public:
  static constexpr int kVersion = 1;

  // Type 0, active, interest at the origin, cone, spread and falloffs 0.
  gxLightSoftImage();
  ~gxLightSoftImage() override;

  // The interest position moves as a point under the transform, then the node's own coordinates.
  void TransformCoordinates(const mlTransform& transform) override;
  // A version; any version but 1 skips the rest of the node's block, node data included, and leaves the
  // defaults. Then the tool's parameters, the light's intensity and colour, and the node data.
  void SerialiseData(pkSerialiser& s) override;
  // The node data, the light's values and the tool's parameters.
  void CloneData(gxSceneNode& target) const override;

  int GetSoftImageType() const { return m_softImageType; }
  bool IsActive() const { return m_active; }
  const mlVector3D& GetInterestPosition() const { return m_interestPosition; }
  void SetInterestPosition(const mlVector3D& position) { m_interestPosition = position; }
  float GetCone() const { return m_cone; }
  float GetSpread() const { return m_spread; }
  float GetStartFalloff() const { return m_startFalloff; }
  float GetEndFalloff() const { return m_endFalloff; }

  void LinkMe() {}

 private:
  int m_softImageType = 0;
  bool m_active = true;
  mlVector3D m_interestPosition{0.0f, 0.0f, 0.0f};
  float m_cone = 0.0f;
  float m_spread = 0.0f;
  float m_startFalloff = 0.0f;
  float m_endFalloff = 0.0f;
};
