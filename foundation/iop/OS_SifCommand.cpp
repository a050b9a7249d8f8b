/*
 * Registers handlers for SIF commands, installing the handler table on first use. Interrupts are
 * off around both steps, because an arriving command would look through the table while it is
 * being changed.
 */
#include "foundation/iop/OS_SifCommand.h"
#include "foundation/iop/OS_SifCommand_Testing.h"

#include "platform/ee/EE_Poll.h"

namespace {

constexpr int kOSSifCommandHandlerCount = 4;

SifCommandHandlerEntry s_commandHandlerTable[kOSSifCommandHandlerCount];
bool s_commandHandlerTableInstalled = false;

}  // namespace

void osSifCommand_RegisterHandler(osSifCommandID_EE id, osSifCommandHandler handler, void* userData) {
  // No command may arrive while the table changes.
  if (!s_commandHandlerTableInstalled) {
    DIntr();
    sceSifSetCmdBuffer(s_commandHandlerTable, kOSSifCommandHandlerCount);
    s_commandHandlerTableInstalled = true;
    EIntr();
  }
  DIntr();
  sceSifAddCmdHandler(static_cast<unsigned>(id), handler, userData);
  EIntr();
}

void osSifCommand_ResetForTesting() {
  // Only the flag is cleared; the table's entries stay as they are.
  s_commandHandlerTableInstalled = false;
}
