/*
 * Keeps the number of the current effect and notes SetEffect and Update calls in the call record;
 * the two static switches start with the sensor override off and effects on.
 */
#include "game/effects/GM_CreatureEffectSwitcher.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

bool gmCreatureEffectSwitcher::s_vitrionSensorOverride = false;
bool gmCreatureEffectSwitcher::s_effectsEnabled = true;

gmCreatureEffectSwitcher::gmCreatureEffectSwitcher() = default;

gmCreatureEffectSwitcher::~gmCreatureEffectSwitcher() = default;

void gmCreatureEffectSwitcher::SetEffect(int effect) {
  m_effect = effect;
  gmCallRecord::Note("gmCreatureEffectSwitcher::SetEffect(" + std::to_string(effect) + ")");
}

void gmCreatureEffectSwitcher::Update() {
  gmCallRecord::Note("gmCreatureEffectSwitcher::Update");
}
