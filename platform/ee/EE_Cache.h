// Kernel data-cache maintenance. The host has no cache to keep coherent with DMA, so each call reports
// success; the engine calls them where the console needs them.
#pragma once

// mode 0 writes the whole data cache back to memory.
void FlushCache(int mode);
// Writes back the cached lines over [start, end].
void SyncDCache(void* start, void* end);
// Discards the cached lines over [start, end]: InvalidDCache from the program, iInvalidDCache from interrupt
// context.
void InvalidDCache(void* start, void* end);
void iInvalidDCache(void* start, void* end);
