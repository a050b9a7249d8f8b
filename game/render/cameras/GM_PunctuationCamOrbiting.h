// The orbiting punctuation camera: one full turn about a point in a target's frame over its duration, after
// which it gives view 0's cut-scene slot back. Asked to finish early with the fade-out flag it jumps to
// 6.2 seconds and fades out; without it, it finishes yet turns on until its time has run.
#pragma once
#include "game/render/cameras/GM_PunctuationCam.h"

class gmPositionable;

class gmPunctuationCamOrbiting : public gmPunctuationCam {
 public:
  static constexpr float c_defaultDuration = 7.0f;
  static constexpr float c_skipTo = 6.2f;
  static constexpr int c_cutSceneSlot = 2;

  gmPunctuationCamOrbiting();
  ~gmPunctuationCamOrbiting() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // Without a target the first player's creature is taken.
  void SetActive(bool active) override;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;
  void SetTarget(gmPositionable* target) { m_target = target; }
  void SetOffsetFromTarget(const mlVector3D& offset) override { m_offsetFromTarget = offset; }
  mlVector3D GetOffsetFromTarget() const override { return m_offsetFromTarget; }
  void SetFinished() override;

  gmPositionable* GetTarget() const { return m_target; }
  void SetOrbitOffset(const mlVector3D& offset) { m_orbitOffset = offset; }

 private:
  gmPositionable* m_target = nullptr;
  mlVector3D m_offsetFromTarget = mlVector3DZero;
  mlVector3D m_orbitOffset = mlVector3D(-10.0f, 0.0f, 2.0f);
};
