/*
 * Hands out effect records from one archive made on demand: a request searches the list and
 * appends a record on a miss. After Shutdown, pointers handed out earlier dangle and the next
 * GetInstance starts empty.
 */
#include "game/effects/GM_DataDrivenEffectArchive.h"

gmDataDrivenEffectArchive* gmDataDrivenEffectArchive::s_instance = nullptr;
const char* const s_MotionTrailParametersDescription = "gmMotionTrailParameters";
const char* const s_KickupChunkParametersDescription = "gmKickupChunkParameters";
const char* const s_PositionPowerParametersDescription = "gmPositionPowerParameters";
bool g_DDE_allocPermanentBuffers = false;

gmDataDrivenEffectArchive* gmDataDrivenEffectArchive::GetInstance() {
  if (s_instance == nullptr) s_instance = new gmDataDrivenEffectArchive;
  return s_instance;
}

void gmDataDrivenEffectArchive::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

const gmDataDrivenEffectArchive::Effect* gmDataDrivenEffectArchive::GetEffect(const std::string& name,
                                                                               const char* description) {
  // The description is compared by address, not text, so pass the same pointer each time, such as
  // the constants above.
  for (const auto& effect : m_effects)
    if (effect->name == name && effect->description == description) return effect.get();
  // Each record has its own allocation, so pointers already returned survive the vector's growth.
  m_effects.push_back(std::make_unique<Effect>(Effect{name, description}));
  return m_effects.back().get();
}
