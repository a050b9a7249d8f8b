/*
 * Pulses apply the sensor view, while the end of an activation or the ability's destruction
 * removes it; the globals set its colours and gamma.
 */
#include "game/player/abilities/GM_GizmiteAbilityGizmiteSensor.h"

gxColor g_gmGizmiteSensorWorldColor(0.529f, 0.522f, 1.0f, 1.0f);
float g_gmGizmiteSensorWorldGamma = 1.074f;
gxColor g_gmGizmiteSensorFogColor = gxColorBlack;

gmGizmiteAbilityGizmiteSensor::gmGizmiteAbilityGizmiteSensor(gmMorphonActor* actor)
    : gmGizmiteAbility(c_id, actor),
      m_view({gmGizmiteSensorView::Flag_Pickups, g_gmGizmiteSensorWorldColor, g_gmGizmiteSensorWorldGamma, g_gmGizmiteSensorFogColor}) {}

// The view may already be off here, when DoEndActivate has removed it first.
gmGizmiteAbilityGizmiteSensor::~gmGizmiteAbilityGizmiteSensor() { m_view.Remove(); }

void gmGizmiteAbilityGizmiteSensor::DoPulse(gmMorphonData&, float) { m_view.Apply(); }

void gmGizmiteAbilityGizmiteSensor::DoEndActivate(gmMorphonData&, std::uint32_t) { m_view.Remove(); }
