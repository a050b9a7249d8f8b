/*
 * Every entry point here works on the state that gsState() returns. GIF packets enter through
 * Transfer, while privileged registers are reached by address beside that path. Primitives may
 * still be waiting to be drawn when a call arrives, so the functions that reset the state or
 * access local memory directly flush them first.
 */
#include "platform/gs/GS_Synthesiser.h"

#include "platform/gs/GS_Display.h"
#include "platform/gs/GS_Gif.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Testing.h"
#include "platform/gs/GS_Transfer.h"

namespace platform::gs {

namespace {

// CSR bits a write of 1 clears: SIGNAL, FINISH, HSINT, VSINT, EDWINT.
constexpr std::uint64_t kCsrEvents = 0x1F;
// CSR.FIFO reads "empty": everything sent has been taken.
constexpr std::uint64_t kCsrFifoEmpty = 1ull << 14;

}  // namespace

void Reset() {
  gsFlushDrawing();
  gsResetState(gsState());
}

void WritePrivileged(std::uint32_t address, std::uint64_t value) {
  GS_State& gs = gsState();
  std::uint64_t& reg = gs.Privileged(address);
  if (address != CSR_ADDRESS) {
    reg = value;
    return;
  }
  const GS_CSR request = gsFields<GS_CSR>(value);
  if (request.RESET) {
    gsFlushDrawing();
    // A GS reset clears the registers and the paths; local memory and the display registers stay.
    std::vector<std::uint32_t> memory = std::move(gs.memory);
    // The assignment below replaces the whole state, so the privileged registers wait in a local
    // copy; the memory is moved, which avoids copying 4 MiB.
    std::uint64_t privileged[32];
    std::copy(std::begin(gs.privileged), std::end(gs.privileged), privileged);
    gs = GS_State{std::move(memory)};
    std::copy(std::begin(privileged), std::end(privileged), gs.privileged);
    // The copy brought the old CSR back too, so it is zeroed last.
    gs.Privileged(CSR_ADDRESS) = 0;
    return;
  }
  // Writing 1 clears an event and 0 keeps it: with 0x0A pending, writing 0x02 leaves 0x08. Other
  // bits of the value change nothing.
  reg &= ~(value & kCsrEvents);
}

std::uint64_t ReadPrivileged(std::uint32_t address) {
  GS_State& gs = gsState();
  const std::uint64_t value = gs.Privileged(address);
  return address == CSR_ADDRESS ? value | kCsrFifoEmpty : value;
}

void Transfer(int path, const void* data, std::uint32_t quadwords) {
  gsGifTransfer(gsState(), path, static_cast<const std::uint8_t*>(data), quadwords);
}

std::uint32_t ReadTransfer(void* data, std::uint32_t quadwords) {
  // The callee counts bytes: 3 quadwords ask for 48. Widening before the multiplication keeps
  // large counts from overflowing 32 bits.
  return static_cast<std::uint32_t>(
      gsReadTransfer(gsState(), static_cast<std::uint8_t*>(data), static_cast<std::size_t>(quadwords) * 16) / 16);
}

std::uint64_t ReadRegister(std::uint32_t reg) {
  return reg < kGeneralRegisterCount ? gsState().regs[reg] : 0;
}

void VSync() {
  GS_State& gs = gsState();
  GS_CSR csr = gsFields<GS_CSR>(gs.Privileged(CSR_ADDRESS));
  csr.FIELD = !csr.FIELD;
  // Stays set until WritePrivileged clears it or resets CSR.
  csr.VSINT = 1;
  gs.Privileged(CSR_ADDRESS) = gsValue(csr);
}

void ComposeDisplay(Picture& picture, bool pal) {
  gsComposeDisplay(gsState(), picture, pal);
}

std::uint32_t ReadLocalPixel(std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y) {
  gsFlushDrawing();
  const GS_PsmLayout* layout = gsLayout(psm);
  return layout ? gsReadPixel(gsState().memory.data(), *layout, bp, bw, x, y) : 0;
}

void WriteLocalPixel(std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y, std::uint32_t value) {
  gsFlushDrawing();
  const GS_PsmLayout* layout = gsLayout(psm);
  if (layout) gsWritePixel(gsState().memory.data(), *layout, bp, bw, x, y, value);
}

std::uint32_t ReadLocalWord(std::uint32_t word) {
  gsFlushDrawing();
  // The mask wraps addresses past the end: 1,048,576 reads word 0.
  return gsState().memory[word & (kLocalMemoryWords - 1)];
}

}  // namespace platform::gs
