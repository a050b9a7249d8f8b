#include "game/environment/eco/ECO_PromotionList.h"

float g_ecoFadeOutTriggerDistanceSquared = 49.0f;
float g_ecoFadeInTriggerDistanceSquared = 81.0f;
