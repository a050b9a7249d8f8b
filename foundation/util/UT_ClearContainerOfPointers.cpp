/*
 * Releases raw storage without running destructors; null entries do nothing.
 */
#include "foundation/util/UT_ClearContainerOfPointers.h"

#include <new>

void qorClearContainerOfPointers(std::vector<void*>& pointers) {
  for (void* pointer : pointers) ::operator delete(pointer);
  pointers.clear();
}
