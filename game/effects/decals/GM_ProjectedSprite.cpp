/*
 * Creates ground sprites and keeps them in rings where a node can leave without knowing its list.
 */
#include "game/effects/decals/GM_ProjectedSprite.h"

#include "game/effects/decals/GM_ProjectedSpriteManager.h"

void gmProjectedSprite_Base::LinkBefore(gmProjectedSprite_Base& node) {
  // Leaving first also keeps node.m_previous correct when both nodes share a ring.
  Unlink();
  m_next = &node;
  m_previous = node.m_previous;
  m_previous->m_next = this;
  node.m_previous = this;
}

void gmProjectedSprite_Base::Unlink() {
  m_previous->m_next = m_next;
  m_next->m_previous = m_previous;
  // Linking to itself makes a second Unlink, such as the destructor's, harmless.
  m_next = this;
  m_previous = this;
}

namespace gmProjectedSpriteImpl {

gmProjectedSprite* Create(float size, unsigned char intensity, bool scorch) {
  auto* sprite = new gmProjectedSprite(size, gmProjectedSprite::GreyColour(intensity));
  if (gmProjectedSpriteManager* manager = gmProjectedSpriteManager::GetInstance()) {
    gmProjectedSpriteManager::List* list = scorch ? manager->GetScorchList() : manager->GetSpotList();
    // The list links the sprite itself, so the caller must keep it alive while it should be drawn.
    if (list != nullptr) list->PushBack(*sprite);
  }
  return sprite;
}

}  // namespace gmProjectedSpriteImpl

gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, unsigned char intensity) {
  return gmProjectedSpriteImpl::Create(size, intensity, false);
}

gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity) {
  return gmProjectedSpriteImpl::Create(size, intensity, true);
}
