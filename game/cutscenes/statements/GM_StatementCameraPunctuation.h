// "cameraPunctuation kind seconds [orbit offset]": for the kind "Orbit", view 0 switches to its orbiting
// camera around the reference object; other kinds do nothing. Ends after its first update.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/cutscenes/GM_CutSceneParameter.h"
#include "game/cutscenes/GM_CutSceneStatementBase.h"

#include <memory>

class gmStatementCameraPunctuation : public gmCutSceneStatementBase {
 public:
  gmStatementCameraPunctuation() : gmCutSceneStatementBase(Type_CameraPunctuation) {}

  float Update(float timeStep) override;
  // The ".cst" record carries no vectors: read, they are zero.
  void Serialise(pkSerialiser& serialiser) override;
  bool LoadSource(const std::vector<std::string>& words) override;
  void SaveSource(pkSerialiser& serialiser) override;

  const std::string& GetCameraKind() const { return m_cameraKind; }
  const mlVector3D& GetOrbitVector() const { return m_orbit; }
  const mlVector3D& GetOffset() const { return m_offset; }

 private:
  std::string m_cameraKind;
  float m_time = 0.0f;
  mlVector3D m_orbit = mlVector3D(0.0f, 0.0f, 0.0f);
  mlVector3D m_offset = mlVector3D(0.0f, 0.0f, 0.0f);
  std::unique_ptr<gmCutSceneParameter> m_parameter;
};
