#include "platform/ee/EE_Cache.h"

void FlushCache(int /*mode*/) {}

void SyncDCache(void* /*start*/, void* /*end*/) {}

void iInvalidDCache(void* /*start*/, void* /*end*/) {}

void InvalidDCache(void*, void*) {}
