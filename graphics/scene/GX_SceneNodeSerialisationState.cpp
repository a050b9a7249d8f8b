/*
 * Starts with no class name recorded and no connection reading.
 */
#include "graphics/scene/GX_SceneNodeSerialisationState.h"

qorString gxSceneNodeSerialisationState::classNameForLastUnsupportedNode;
bool gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
