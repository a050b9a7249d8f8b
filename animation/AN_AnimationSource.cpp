/*
 * Holds what the source classes share: the name, the detail threshold, the memory cost and the
 * outer block in scene streams. Serialise opens the block, settles the version and hands over to
 * the derived class's SerialiseData, which can read the version from a global.
 */
#include "animation/AN_AnimationSource.h"

#include "animation/AN_AnimationManager.h"
#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr anMemoryType kSourceMemoryType = 6;
constexpr anMemoryType kStringMemoryType = 1;

}  // namespace

int g_animationSourceBaseDataVersion = anAnimationSource::kVersion;

anAnimationSource::anAnimationSource(const anAnimationSource& other)
    : m_name(other.m_name), m_levelOfDetailThreshold(other.m_levelOfDetailThreshold) {}

anAnimationSource::~anAnimationSource() = default;

anMemoryCost anAnimationSource::GetMemorySize() const {
  anMemoryCost cost;
  cost.AddCost(kSourceMemoryType, static_cast<int>(sizeof(*this)));
  cost.AddStringCost(kStringMemoryType, static_cast<int>(m_name.size()), static_cast<int>(m_name.capacity()));
  return cost;
}

anAnimationController* anAnimationSource::GetController(anAnimationActor* actor, char*, const char*) {
  return GetController(actor);
}

void anAnimationSource::Serialise(pkSerialiser& s) {
  s.BeginBlock(GetSourceType(), &m_name);
  const int version = anSerialiseLabelledInt(s, "Version\t", kVersion);
  // Set before SerialiseData runs, because derived classes choose their layout by it; the next
  // source serialised overwrites it.
  g_animationSourceBaseDataVersion = version;
  if (version > kVersion) {
    anAnimationManager::FileLoadError(
        qorFormatString("Version mismatch in anAnimationSource: %s (data == %i, code == %i)", m_name.c_str(), version,
                        kVersion)
            .c_str());
    s.SeekBlockEnd();
  } else {
    // A version 3 block has no such field, so the threshold keeps the value it had, 0 on a new
    // source.
    if (version >= kVersionWithLevelOfDetail) gxSerialise(s, m_levelOfDetailThreshold, "minimumLOD");
    SerialiseData(s);
  }
  s.EndBlock(GetSourceType());
}
