/*
 * Keeps an actor's sprites in a singly linked list threaded through the members themselves. Adding
 * pushes at the front and the other calls walk from m_first, so a member can be in just one set at
 * a time.
 */
#include "game/effects/decals/GM_ActorProjectedSpriteSet.h"

#include "game/effects/decals/GM_ActorProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSprite.h"

void gmActorProjectedSpriteSet::Add(gmActorProjectedSprite* sprite) {
  if (sprite == nullptr) return;
  // Adding A and then B gives the order B, A.
  sprite->SetNext(m_first);
  m_first = sprite;
}

void gmActorProjectedSpriteSet::SetEnabled(bool enabled) {
  for (gmActorProjectedSprite* member = m_first; member != nullptr; member = member->GetNext())
    if (gmProjectedSprite* sprite = member->GetSprite()) sprite->SetEnabled(enabled);
}

// An intensity of 0x80 gives the opaque grey 0xFF808080.
void gmActorProjectedSpriteSet::SetIntensity(unsigned char intensity) {
  for (gmActorProjectedSprite* member = m_first; member != nullptr; member = member->GetNext())
    if (gmProjectedSprite* sprite = member->GetSprite()) sprite->SetColour(gmProjectedSprite::GreyColour(intensity));
}

void gmActorProjectedSpriteSet::Update(anAnimationActor* actor) {
  for (gmActorProjectedSprite* member = m_first; member != nullptr; member = member->GetNext()) member->Update(actor);
}

void gmActorProjectedSpriteSet::Clear() {
  while (m_first != nullptr) {
    gmActorProjectedSprite* member = m_first;
    // Read before the delete, because the link lives inside the member.
    m_first = member->GetNext();
    delete member;
  }
}

// Counts by walking, and includes members without a sprite.
int gmActorProjectedSpriteSet::GetCount() const {
  int count = 0;
  for (const gmActorProjectedSprite* member = m_first; member != nullptr; member = member->GetNext()) ++count;
  return count;
}

bool gmActorProjectedSpriteSet::IsEnabled() const {
  for (const gmActorProjectedSprite* member = m_first; member != nullptr; member = member->GetNext())
    if (member->GetSprite() != nullptr && member->GetSprite()->IsEnabled()) return true;
  // An empty set counts as off.
  return false;
}
