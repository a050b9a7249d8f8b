// The companion-discovery punctuation camera: it spins once around a point 5 above its target over its
// duration, 4 units out, looking down at the point 3 below that centre with a 90-degree view.
#pragma once
#include "game/render/cameras/GM_PunctuationCam.h"

class gmPunctuationCamGizmiteDiscovery : public gmPunctuationCam {
 public:
  static constexpr float c_defaultDuration = 7.0f;
  static constexpr float c_skipTo = 6.2f;
  // The bosses' creature-type bits.
  static constexpr unsigned long long c_bossTypes = 0x9C000000ull;
  static constexpr float c_bossOffsetHeight = 10.9f;
  static constexpr float c_offsetHeight = 6.9f;

  gmPunctuationCamGizmiteDiscovery();
  ~gmPunctuationCamGizmiteDiscovery() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetActive(bool active) override;
  void SetTarget(gmCreatureBase* creature, gxSceneNode*) override { m_target = creature; }
  void SetOffsetFromTarget(const mlVector3D& offset) override { m_offsetFromTarget = offset; }
  mlVector3D GetOffsetFromTarget() const override { return m_offsetFromTarget; }
  void SetFinished() override;

  gmCreatureBase* GetTarget() const { return m_target; }

 private:
  mlVector3D m_centre = mlVector3DZero;
  mlQuaternion m_spinOrientation = mlQuaternionIdentity;
  gmCreatureBase* m_target = nullptr;
  mlVector3D m_offsetFromTarget = mlVector3DZero;
};
