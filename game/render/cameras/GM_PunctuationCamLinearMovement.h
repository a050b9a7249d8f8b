// The fly-over punctuation camera: four straight shots of the sample's first episode one after another,
// each moving from a start to an end pose over its duration, then a held fade to black and the orbiting
// camera. Outside episode 0 it hands over to the orbiting camera at once. Asked to finish with the fade-out
// flag it fades to black and skips to the last shot.
#pragma once
#include "game/render/cameras/GM_PunctuationCam.h"

class gmPunctuationCamLinearMovement : public gmPunctuationCam {
 public:
  static constexpr float c_defaultDuration = 7.0f;
  static constexpr int c_shotCount = 4;
  static constexpr int c_cutSceneSlot = 2;

  struct Shot {
    mlVector3D start;
    mlVector3D end;
    mlQuaternion orientation;
  };
  static const Shot c_shots[c_shotCount];

  gmPunctuationCamLinearMovement();
  ~gmPunctuationCamLinearMovement() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // Every call starts from the first shot's index.
  void SetActive(bool active) override;
  void SetFinished() override;

  int GetShotIndex() const { return m_shotIndex; }
  bool IsSkipRequested() const { return m_skipRequested; }

 private:
  void LoadShot(int shot);

  int m_shotIndex = 0;
  mlVector3D m_startPosition = mlVector3DZero;
  mlVector3D m_endPosition = mlVector3DZero;
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  mlQuaternion m_endOrientation = mlQuaternionIdentity;
  bool m_skipRequested = false;
};
