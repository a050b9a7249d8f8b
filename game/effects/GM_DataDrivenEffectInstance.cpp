/*
 * Ties an effect record to the caller's parameter block; starting and ending flip a flag and note
 * the effect's name, empty for a null effect.
 */
#include "game/effects/GM_DataDrivenEffectInstance.h"

#include "game/flow/GM_CallRecord.h"

// The global is read once, here, so it must be set before construction.
gmDataDrivenEffectInstance::gmDataDrivenEffectInstance(const gmDataDrivenEffectArchive::Effect* effect,
                                                       void* parameters)
    : m_effect(effect), m_parameters(parameters), m_permanent(g_DDE_allocPermanentBuffers) {}

void gmDataDrivenEffectInstance::StartEffect() {
  m_started = true;
  gmCallRecord::Note("gmDataDrivenEffectInstance::StartEffect(" + (m_effect != nullptr ? m_effect->name : "") + ")");
}

void gmDataDrivenEffectInstance::EndEffect() {
  m_started = false;
  gmCallRecord::Note("gmDataDrivenEffectInstance::EndEffect(" + (m_effect != nullptr ? m_effect->name : "") + ")");
}
