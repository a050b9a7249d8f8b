// The sidekick flying onto the player's robot for the Fusebond link: the world slows to a stop over 0.4 s
// of link time while the camera watches from the link's script, the sidekick moves and turns from where it
// started (at most 10 units out) onto the robot's docking point over 2 s ("Tinderlet" shrinking to half
// size), then it is linked. Leaving early puts everything back, the sidekick's size too.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "graphics/device/GX_Color.h"
#include "game/player/sidekick/GM_SidekickState.h"

class gmSidekickStateIntoFusebond : public gmSidekickState {
 public:
  static constexpr int c_viewController = 3;
  static constexpr int c_cameraScript = 24;
  static constexpr float c_cameraTween = 0.3f;
  static constexpr float c_slowDownTime = 0.4f;
  static constexpr float c_cameraReleaseTime = 1.4f;
  static constexpr float c_linkTime = 2.0f;
  // Compared with the squared distance as it stands: farther than about 3.16 units starts 10 units out.
  static constexpr float c_startDistanceSquared = 10.0f;
  static constexpr float c_startDistance = 10.0f;
  static constexpr int c_filterDisplayList = 23;
  static constexpr unsigned short c_shrinkingSidekick = 0;

  explicit gmSidekickStateIntoFusebond(gmSidekickData& data);
  float GetLinkTime() const { return m_linkTime; }
  const mlVector3D& GetStartPosition() const { return m_startPosition; }
  bool IsCameraReleasePending() const { return m_cameraReleasePending; }

 protected:
  void DoUpdate(gmSidekickData& data, float dt) override;
  void DoStart(gmSidekickData& data) override;
  void DoStop(gmSidekickData& data) override;

 private:
  hiState* m_linkAnim = nullptr;
  float m_linkTime = 0.0f;
  mlVector3D m_startPosition = mlVector3DZero;
  mlQuaternion m_startOrientation = mlQuaternionIdentity;
  bool m_cameraReleasePending = false;
};

// The lens filter's colours during the move into the link and during it.
extern const gxColor g_gmFusebondSequenceFilterColor;
extern const gxColor g_gmFusebondFilterColor;
