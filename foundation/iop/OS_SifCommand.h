// Registration of the EE's handlers for the SIF commands that IOP modules send back. Handlers run in
// interrupt context with the command packet and the user data given at registration.
#pragma once
#include "platform/iop/IOP_SifCommand.h"

enum osSifCommandID_EE {
  osSifCommandID_EE_CDReadComplete = 0,  // the disc reader: a read request has completed
  osSifCommandID_EE_CDVersion = 1,       // the disc reader reports its module's version
  osSifCommandID_EE_TrayChanged = 2,     // the sound library: the disc tray was opened or closed
  osSifCommandID_EE_SoundFatal = 3,      // the sound library: the sound driver met a fatal error
};

using osSifCommandHandler = SifCommandHandler;

// The first call installs the EE's 4-entry handler table; every call then registers `handler` for `id`.
void osSifCommand_RegisterHandler(osSifCommandID_EE id, osSifCommandHandler handler, void* userData);
