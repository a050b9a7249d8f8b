// Test tooling of the DMA controller: fault injection for the display-list lock-up paths, and power-on.
#pragma once

namespace platform::dma {

enum class Fault {
  kNone,
  kNeverFinishes,   // a started channel-1 chain does nothing: STR stays set, no interrupt ever comes
  kLosesInterrupt,  // the chain runs to its end, but VIF1's interrupt never reaches INTC 5
};
void SetFault(Fault fault);

// Registers, VIF1 and the fault switch back to power-on.
void Reset();

}  // namespace platform::dma
