// Test helpers for the input library: inputs by name, what a console port needs to open, and one game frame
// of input as the game runs it.
#pragma once
#include "foundation/support/QOR_MemoryManager.h"
#include "tests/support/TS_TempDataRoot.h"

#include <string>

class ilAxisInput;
class ilButtonInput;
class ilPeripheral;

namespace testsupport {

// The peripheral's input of that name; a test failure and null when there is none.
ilButtonInput* FindButton(const ilPeripheral& peripheral, const char* name);
ilAxisInput* FindAxis(const ilPeripheral& peripheral, const char* name);

// What opening a console port needs: a disc whose IOP folder holds "padman.irx", the IOP module manager
// started on it, and the heap's allocate hooks serving memory below 4 GiB (the module loader hands its
// buffer to the IOP by bus address; the C library's blocks may lie higher, as under the sanitizers).
// Everything is put back afterwards.
class PadPortEnvironment {
 public:
  PadPortEnvironment();
  ~PadPortEnvironment();
  // A further file on the disc (the input manager's symbol maps).
  void Write(const std::string& name, const std::string& content) const { m_disc.Write(name, content); }

 private:
  tsTempDataRoot m_disc;
  qorAllocateCallback m_previousAllocate;
  qorDeallocateCallback m_previousDeallocate;
};

// One game frame: two display refreshes pass, the pad library moves to `frame`, every port updates.
void RunInputFrame(unsigned frame);

}  // namespace testsupport
