// The interrupt controller's kernel services: handlers per cause, run on the game's thread at poll points
// in the order they were added, while the cause is enabled and interrupts are not disabled (DIntr).
#pragma once

namespace platform::ee {

constexpr int kIntcCauseCount = 16;
constexpr int kIntcDmac = 1;         // a DMA channel ended with its interrupt unmasked in D_STAT
constexpr int kIntcVBlankStart = 2;  // a display refresh
constexpr int kIntcVif1 = 5;         // VIF1 saw a code with the interrupt bit (or an error)

// Latches `cause`; its handlers run at the next poll point (or when the cause is next enabled).
void RaiseIntc(int cause);

// Test tooling: removes every handler, disables every cause and drops latched ones.
void ResetIntc();

}  // namespace platform::ee

// A handler gets the cause and returns 0. AddIntcHandler returns the handler's id (> 0) or -1 when the
// cause is out of range or its table is full; `next` is accepted for the kernel's signature and ignored.
int AddIntcHandler(int cause, int (*handler)(int cause), int next);
// Returns 1 when the id was removed, 0 when there was none.
int RemoveIntcHandler(int cause, int id);
// Each returns 1 when the cause was enabled before the call and 0 when not (-1 out of range).
int EnableIntc(int cause);
int DisableIntc(int cause);
