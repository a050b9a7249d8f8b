/*
 * Defines the one slot for a registered client, empty at start.
 */
#include "game/flow/level/GM_IncidentalTextureClient.h"

gmIncidentalTextureClient* gmIncidentalTextureClient::s_registered = nullptr;
