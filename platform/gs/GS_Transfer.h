// Image transfers between the host and local memory and inside local memory (BITBLTBUF, TRXPOS, TRXREG,
// TRXDIR): host→local data arrives through IMAGE packets or HWREG, local→host data waits for ReadTransfer.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::gs {

struct GS_State;

// TRXDIR was written: checks the rectangle and starts (or, local→local, performs) the transfer.
void gsStartTransfer(GS_State& gs);

// Host→local pixel data, `bytes` of it. Data past the rectangle's end must be only the padding of the
// last `granule` bytes (a quadword for IMAGE packets, a double word for HWREG).
void gsTransferData(GS_State& gs, const std::uint8_t* data, std::size_t bytes, std::size_t granule = 8);

// Local→host data: copies up to `bytes` of what the transfer read and returns how many it copied.
std::size_t gsReadTransfer(GS_State& gs, std::uint8_t* out, std::size_t bytes);

}  // namespace platform::gs
