/*
 * Creates the scorch's ground sprite hidden and owns it, deleting it with the mark.
 */
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"

#include "game/effects/decals/GM_ProjectedSprite.h"

gmSurfaceImpactScorch::gmSurfaceImpactScorch() : m_sprite(gmProjectedSprite_CreateScorch(c_size, 255)) {
  m_sprite->SetEnabled(false);
}

gmSurfaceImpactScorch::~gmSurfaceImpactScorch() {
  delete m_sprite;
}
