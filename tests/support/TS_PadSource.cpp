/*
 * Serves the pad library from fields a test fills in and keeps the rumble it sends back, once the
 * constructor has started the pad module and installed the object as source.
 */
#include "tests/support/TS_PadSource.h"

#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/pad/PAD_Library.h"

#include <cstring>

namespace testsupport {

void StartPadModule() {
  if (platform::iop::ModuleStartCount("padman.irx") > 0) return;
  static const char kImage[] = "host-irx padman.irx\n";
  const std::uint32_t address = sceSifAllocSysMemory(kSifAllocHigh, platform::iop::kIopHeapUnit, 0);
  std::memcpy(platform::iop::IopMemory(address, sizeof kImage), kImage, sizeof kImage);
  int result = -1;
  sceSifLoadStartModuleBuffer(address, 0, nullptr, &result);
  sceSifFreeSysMemory(address);
}

// The library starts clean for each test that makes one, and never keeps a dangling source.
PadSource::PadSource() {
  platform::pad::Reset();
  StartPadModule();
  platform::pad::SetSource(this);
}

PadSource::~PadSource() {
  // A later PadSource may have taken over; destroying the older one must not unhook it.
  if (platform::pad::GetSource() == this) platform::pad::SetSource(nullptr);
}

// The port indexes two-element arrays unchecked, so only 0 and 1 are valid.
void PadSource::Read(unsigned, int port, platform::pad::State& state) {
  state = pads[port];
}

void PadSource::Rumble(int port, bool isFast, std::uint8_t speed) {
  fast[port] = isFast;
  slow[port] = speed;
  ++rumbles;
}

}  // namespace testsupport
