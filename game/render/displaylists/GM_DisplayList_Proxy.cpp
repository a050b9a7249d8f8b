/*
 * Hands each added entry to the target, dropping it when null.
 */
#include "game/render/displaylists/GM_DisplayList_Proxy.h"

void gmDisplayList_Proxy::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  if (m_target) m_target->Add(node, modelToCamera, clipFlags);
}
