/*
 * Deletes a shared object when its reference count drops to exactly 0.
 */
#include "graphics/scene/GX_SharedObject.h"

void gxSharedObject::Release() {
  if (DropReference() == 0) delete this;
}
