/*
 * Destroys a shared object once its count falls to zero or below, which includes one that was
 * never referenced.
 */
#include "graphics/device/GX_SharedObject.h"

gxSharedObject::~gxSharedObject() = default;

void gxSharedObject::Release() {
  if (RemoveReference() <= 0) delete this;
}
