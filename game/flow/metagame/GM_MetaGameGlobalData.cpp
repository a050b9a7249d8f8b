#include "game/flow/metagame/GM_MetaGameGlobalData.h"

#include "files/data/DB_Object.h"
#include "game/flow/UT_Gather.h"
#include "graphics/device/GX_Color.h"

namespace gmMetaGameGlobalDataImpl {

// One channel's byte: the product truncated towards zero, kept to its low 8 bits. A product no int can
// hold (or not a number) gives 0 rather than an undefined conversion.
std::uint32_t Channel(float value) {
  const float product = value * 255.0f;
  if (!(product > -2147483648.0f && product < 2147483648.0f)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(product)) & 0xFFu;
}

// A colour field read when the object has it; the colour kept otherwise.
void GatherColour(const dbObject& object, const char* label, std::uint32_t& packed) {
  if (object.GetData(label) == nullptr) return;
  packed = gmMetaGameGlobalData::PackColour(utGather(object, label, gxColorWhite, false));
}

}  // namespace gmMetaGameGlobalDataImpl

std::uint32_t gmMetaGameGlobalData::PackColour(const gxColor& colour) {
  using gmMetaGameGlobalDataImpl::Channel;
  return Channel(colour.a) << 24 | Channel(colour.r) << 16 | Channel(colour.g) << 8 | Channel(colour.b);
}

void gmMetaGameGlobalData::Gather(const dbObject& object) {
  using gmMetaGameGlobalDataImpl::GatherColour;
  m_dataVersion = utGather(object, "DataVersion", m_dataVersion);
  GatherColour(object, "CrosshairColor", m_crosshairColour);
  GatherColour(object, "CrosshairLimbHitColor", m_crosshairLimbHitColour);
  GatherColour(object, "CrosshairOneWeaponHitColor", m_crosshairOneWeaponHitColour);
  GatherColour(object, "CrosshairTwoWeaponHitColor", m_crosshairTwoWeaponHitColour);
  m_hulloxSpawnPosition = utGather(object, "HulloxSpawnPosition", m_hulloxSpawnPosition);
  m_hulloxSpawnOrientation = utGather(object, "HulloxSpawnOrientation", m_hulloxSpawnOrientation);
}
