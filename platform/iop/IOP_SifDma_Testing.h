// The SIF DMA channel's test entry points: watching the transfers and forgetting them.
// Kept out of the door: only tests call them.
#pragma once
#include "platform/iop/IOP_SifDma.h"

namespace platform::iop {

// Sees every transfer sceSifSetDma queues (null removes it).
using SifDmaObserver = void (*)(const SifDmaTransfer& transfer);
void SetSifDmaObserver(SifDmaObserver observer);
// Forgets every transfer (the channel is idle and ids start again at 1).
void ResetSifDma();

}  // namespace platform::iop
