/*
 * Deletes the owned behaviour on replacement and on destruction.
 */
#include "graphics/scene/GX_DisplayList.h"

#include "graphics/scene/GX_DisplayListRenderBehaviour.h"

gxDisplayList::~gxDisplayList() {
  delete m_renderBehaviour;
}

void gxDisplayList::SetRenderBehaviour(gxDisplayListRenderBehaviour* behaviour) {
  // Setting the current behaviour again would otherwise delete the very object being kept.
  if (behaviour == m_renderBehaviour) return;
  delete m_renderBehaviour;
  m_renderBehaviour = behaviour;
}
