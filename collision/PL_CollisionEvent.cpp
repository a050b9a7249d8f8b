/*
 * Starts each contact event blank and unlinked, and looks up its surface kind through the material
 * it points to.
 */
#include "collision/PL_CollisionEvent.h"

#include "collision/PL_CollisionMaterial.h"

plCollisionEvent::plCollisionEvent()
    : subEntityThis(nullptr),
      subEntityThat(nullptr),
      material(nullptr),
      otherEntity(nullptr),
      position(mlVector3DZero),
      normal(mlVector3DZero),
      impulseVector(mlVector3DZero),
      contactOffset(mlVector3DZero),
      impulse(0.0f),
      time(0.0f),
      userData(nullptr),
      next(nullptr) {}

int plCollisionEvent::GetSurfaceType() const {
  // Needs the material set first: a newly constructed event holds null here.
  return material->surfaceType;
}
