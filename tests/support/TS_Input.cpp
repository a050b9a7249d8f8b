/*
 * Looks up a peripheral's inputs by name, sets up what a console pad port needs to open, and steps
 * input by one frame. While a PadPortEnvironment lives, heap requests go through the hooks below
 * to one low memory region, which is made on first use and shared by later environments.
 */
#include "tests/support/TS_Input.h"

#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_Port.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/ee/EE_Memory.h"
#include "platform/pad/PAD_Library.h"

#include <gtest/gtest.h>

namespace testsupport {

// The first input with a matching name wins. ADD_FAILURE does not stop the test, so the caller
// carries on with null and has to check for it.
ilButtonInput* FindButton(const ilPeripheral& peripheral, const char* name) {
  for (int i = 0; i < peripheral.ButtonCount(); ++i)
    if (peripheral.Button(i)->Name() == name) return peripheral.Button(i);
  ADD_FAILURE() << "no button \"" << name << "\" on " << peripheral.Name().c_str();
  return nullptr;
}

ilAxisInput* FindAxis(const ilPeripheral& peripheral, const char* name) {
  for (int i = 0; i < peripheral.AxisCount(); ++i)
    if (peripheral.Axis(i)->Name() == name) return peripheral.Axis(i);
  ADD_FAILURE() << "no axis \"" << name << "\" on " << peripheral.Name().c_str();
  return nullptr;
}

namespace {

// One low region for every environment of the program: 1 MiB is far more than a module buffer and the
// pad work areas need.
qorMemoryAllocator* PadPortLowRegion() {
  static qorMemoryAllocator* region = [] {
    constexpr unsigned kSize = 1u << 20;
    return qorMemoryAllocator::CreateInstance(platform::ee::AllocateLow(kSize), kSize);
  }();
  return region;
}

void* PadPortAllocate(unsigned size) {
  return PadPortLowRegion()->Allocate(size);
}

void PadPortDeallocate(void* pointer) {
  // Null and blocks from elsewhere, such as those allocated before the hooks were swapped, are
  // left alone.
  if (pointer && PadPortLowRegion()->ContainsBlock(pointer)) PadPortLowRegion()->Deallocate(pointer);
}

}  // namespace

PadPortEnvironment::PadPortEnvironment() {
  m_disc.Write("iop/padman.irx", "host-irx padman.irx\n");
  // The hooks go in before the module manager starts, so that what it allocates comes from the low
  // region.
  m_previousAllocate = qorSetAllocateCallback(PadPortAllocate);
  m_previousDeallocate = qorSetDeallocateCallback(PadPortDeallocate);
  osIRXManager_PS2::Startup();
}

PadPortEnvironment::~PadPortEnvironment() {
  // The manager shuts down while the hooks are still in place, so that its blocks return to the
  // region they came from.
  osIRXManager_PS2::Shutdown();
  qorSetAllocateCallback(m_previousAllocate);
  qorSetDeallocateCallback(m_previousDeallocate);
}

void RunInputFrame(unsigned frame) {
  gxPerformanceManager::CountDisplayRefresh();
  gxPerformanceManager::CountDisplayRefresh();
  platform::pad::SetFrame(frame);
  ilPort::UpdateAll(false);
}

}  // namespace testsupport
