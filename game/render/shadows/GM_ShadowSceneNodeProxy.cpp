/*
 * Passes Cull on to the current actor; null culls nothing.
 */
#include "game/render/shadows/GM_ShadowSceneNodeProxy.h"

#include "animation/AN_AnimationActor.h"

void gmShadowSceneNodeProxy::Cull() {
  if (actor != nullptr) actor->Cull();
}
