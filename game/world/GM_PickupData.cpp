/*
 * Adds a sensor effect to the panel pickup: the constructor makes it, SetPosition keeps its
 * parameters at the pickup's place, and Update lets the panel step first and then settles which of
 * the sensor and waiting effects shows.
 */
#include "game/world/GM_PickupData.h"

#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"

gmPickupData::gmPickupData(gmPickupType type) : gmPickupPanel(type) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* sensor =
      archive != nullptr
          ? archive->GetEffect(gmPickupGizmite::c_sensorEffect, s_PositionalEffectParametersDescription, true)
          : nullptr;
  m_sensorEffect = new gmDataDrivenEffectInstance(sensor, m_sensorParameters, s_PositionalEffectParametersDescription);
}

gmPickupData::~gmPickupData() {
  delete m_sensorEffect;
}

void gmPickupData::Initialise() {
  gmPickupPanel::Initialise();
  m_sensorShowing = false;
}

void gmPickupData::Update(float dt) {
  gmPickupPanel::Update(dt);
  UpdateSensorAndWaiting(m_sensorEffect, m_sensorShowing);
}

void gmPickupData::SetPosition(const mlVector3D& position) {
  gmPickupPanel::SetPosition(position);
  m_sensorParameters.position = position;
}

// Calls gmPickupBase directly, so gmPickupPanel's own handling of a kill is passed over.
void gmPickupData::DoKill() {
  gmPickupBase::DoKill();
}
