// The standing robot's first-person look: it aims with the look stick, steps through the character's
// "ZoomLevels" (the last one only with the sniper rifle attached), aiming slower the further it zooms, makes
// snap turns of 55° over the zoom, and peeks with the move stick: the body (and the camera with it) shifted
// up to 5 to the side, 5 up and 2 down by a smoothed offset. Vegetation fading is off while looking.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonStateAim.h"

class gmMorphonStateLook : public gmMorphonStateAim {
 public:
  static constexpr const char* c_name = "Look";
  static constexpr std::uint64_t c_gizmiteSniperRifle = 1ull << 20;
  static constexpr std::uint64_t c_gizmiteDash = 1ull << 30;
  static constexpr std::uint64_t c_gizmiteEnhancedDash = 1ull << 36;
  static constexpr int c_commandLook = 55;
  static constexpr int c_commandZoomCycle = 56;
  static constexpr int c_commandZoomIn = 62;
  static constexpr int c_commandZoomOut = 63;
  static constexpr int c_commandExit = 64;
  static constexpr int c_commandSnapLeft = 65;
  static constexpr int c_commandSnapRight = 66;
  static constexpr int c_commandTransform = 45;
  static constexpr int c_stateIdle = 0;
  static constexpr int c_stateTransformToVehicle = 13;
  static constexpr int c_camera = 6;
  static constexpr float c_cameraBlend = 0.3f;
  static constexpr float c_snapStep = 0.9599311f;
  static constexpr float c_snapEase = 0.2f;
  static constexpr float c_peekReach = 5.0f;
  static constexpr float c_peekLowest = -2.0f;
  static constexpr float c_peekHighest = 5.0f;

  explicit gmMorphonStateLook(gmMorphonData* data);

  void PrepareToFire(gmMorphonData& data) override;

  int GetZoomIndex() const { return m_zoomIndex; }
  bool IsSnapTurning() const { return m_snapTurning; }
  float GetSnapTarget() const { return m_snapTarget; }
  const mlVector3D& GetPeekOffset() const { return m_peekOffset; }
  // The zoom levels the character may use now: all of "ZoomLevels", less the last without the sniper rifle.
  static int UsableZoomLevels(const gmMorphonData& data);

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  void Shift(gmMorphonData& data, const mlVector3D& by) const;

  int m_zoomIndex = 0;
  float m_snapTarget = 0.0f;
  bool m_snapTurning = false;
  float m_lean[2] = {0.0f, 0.0f};
  mlVector3D m_peekOffset = mlVector3DZero;
};
