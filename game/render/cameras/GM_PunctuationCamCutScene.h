// The cut-scene camera: the cut-scene keyframe statements feed it a keyframe every frame; it moves from the
// previous keyframe to the next over the next one's duration and then holds it. A keyframe of duration 0 is
// a cut.
#pragma once
#include "game/render/cameras/GM_PunctuationCam.h"

class gmPunctuationCamCutScene : public gmPunctuationCam {
 public:
  gmPunctuationCamCutScene();
  ~gmPunctuationCamCutScene() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetActive(bool active) override;
  // Ends the move where it was heading.
  void SetFinished() override;

  void UpdateKeyframeData(const mlVector3D& position, const mlQuaternion& orientation, float fieldOfView,
                          float duration);

 private:
  mlVector3D m_previousPosition = mlVector3DZero;
  mlVector3D m_nextPosition = mlVector3DZero;
  mlQuaternion m_previousOrientation = mlQuaternionIdentity;
  mlQuaternion m_nextOrientation = mlQuaternionIdentity;
  float m_previousFieldOfView = 0.0f;
  float m_nextFieldOfView = 0.0f;
};
