/*
 * Routes each added node by a single flag bit to one of two lists. If the chosen list is null the
 * node is dropped; it does not fall back to the other.
 */
#include "game/render/displaylists/GM_DisplayList_StaticSceneProxy.h"

#include "game/render/displaylists/GM_DisplayList_StaticScene.h"
#include "graphics/scene/GX_SceneNode.h"

gmDisplayList_StaticSceneProxy::gmDisplayList_StaticSceneProxy(gxDisplayList* staticList, gxDisplayList* worldSpaceList)
    : m_staticList(staticList), m_worldSpaceList(worldSpaceList) {}

void gmDisplayList_StaticSceneProxy::Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) {
  gxDisplayList* target = (node.GetFlags() & gmDisplayList_StaticScene::kWorldSpace) ? m_worldSpaceList : m_staticList;
  if (target) target->Add(node, modelToCamera, clipFlags);
}
