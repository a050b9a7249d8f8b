// The game's few global tuning values: the data's version, the crosshair's colours and where the ship-sized
// boss appears. Read from the "GlobalData" object of "MetaGame.tdb".
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class dbObject;
class gxColor;

class gmMetaGameGlobalData {
 public:
  // 0xAARRGGBB: each of alpha, red, green and blue times 255, truncated and kept to 8 bits.
  static std::uint32_t PackColour(const gxColor& colour);

  void Gather(const dbObject& object);
  int GetDataVersionNumber() const { return m_dataVersion; }

  int m_dataVersion = 0;
  std::uint32_t m_crosshairColour = 0xFFFFFFFFu;
  std::uint32_t m_crosshairLimbHitColour = 0xFFFFFFFFu;
  std::uint32_t m_crosshairOneWeaponHitColour = 0xFFFFFFFFu;
  std::uint32_t m_crosshairTwoWeaponHitColour = 0xFFFFFFFFu;
  mlVector3D m_hulloxSpawnPosition = mlVector3DZero;
  mlQuaternion m_hulloxSpawnOrientation = mlQuaternionIdentity;
};
