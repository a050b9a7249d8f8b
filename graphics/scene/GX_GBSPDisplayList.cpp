/*
 * Allocates at least one slot, even for capacity 0, and frees the pointer array but not the
 * leaves.
 */
#include "graphics/scene/GX_GBSPDisplayList.h"

#include <cstddef>

gxxGBSPDisplayList::gxxGBSPDisplayList(int capacity)
    : m_capacity(capacity > 0 ? capacity : 0),
      m_leaves(new const gxxGBSPLeaf*[static_cast<std::size_t>(capacity > 0 ? capacity : 1)]) {}

gxxGBSPDisplayList::~gxxGBSPDisplayList() {
  delete[] m_leaves;
}
