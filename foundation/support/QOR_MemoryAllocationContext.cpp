/*
 * Swaps the current pool set and keeps the replaced one in the object, so nested contexts must be
 * destroyed in reverse order.
 */
#include "foundation/support/QOR_MemoryAllocationContext.h"

#include "foundation/support/QOR_MemoryManager.h"

qorMemoryAllocationContext::qorMemoryAllocationContext(int poolSet)
    : m_savedPoolSet(qorMemoryManager::GetAllocationPools()) {
  qorMemoryManager::SetAllocationPools(poolSet);
}

qorMemoryAllocationContext::~qorMemoryAllocationContext() {
  qorMemoryManager::SetAllocationPools(m_savedPoolSet);
}
