/*
 * Defines the node's virtual destructor out of line, adding no teardown.
 */
#include "game/effects/GM_BlockSceneUpdate.h"

gmBlockSceneUpdate::~gmBlockSceneUpdate() = default;
