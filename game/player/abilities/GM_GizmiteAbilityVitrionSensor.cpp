/*
 * Drives one sensor view: each pulse asks for it to be on, while the end of the activation and the
 * destructor both ask for it to be off. The repeated requests need no check here, because the view
 * remembers whether it is on.
 */
#include "game/player/abilities/GM_GizmiteAbilityVitrionSensor.h"

gxColor g_gmVitrionSensorWorldColor(0.5f, 0.9f, 0.7f, 1.0f);
float g_gmVitrionSensorWorldGamma = 1.1f;
gxColor g_gmVitrionSensorFogColor = gxColorBlack;
std::uint32_t g_gmVitrionSensorMistColor = 0xFF000000u;

gmGizmiteAbilityVitrionSensor::gmGizmiteAbilityVitrionSensor(gmMorphonActor* actor)
    : gmGizmiteAbility(c_id, actor),
      m_view({gmGizmiteSensorView::Flag_Creatures, g_gmVitrionSensorWorldColor, g_gmVitrionSensorWorldGamma, g_gmVitrionSensorFogColor}) {}

gmGizmiteAbilityVitrionSensor::~gmGizmiteAbilityVitrionSensor() { m_view.Remove(); }

void gmGizmiteAbilityVitrionSensor::DoPulse(gmMorphonData&, float) { m_view.Apply(); }

void gmGizmiteAbilityVitrionSensor::DoEndActivate(gmMorphonData&, std::uint32_t) { m_view.Remove(); }
