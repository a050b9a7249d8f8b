/*
 * Defines out of line the virtual destructor through which derived effects can be deleted.
 */
#include "graphics/effects/GX_SortableEffect.h"

gxxSortableEffect::~gxxSortableEffect() = default;
