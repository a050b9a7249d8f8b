/*
 * Gives the root class's virtual destructor its single out-of-line definition.
 */
#include "graphics/scene/GX_HeapObject.h"

gxHeapObject::~gxHeapObject() = default;
