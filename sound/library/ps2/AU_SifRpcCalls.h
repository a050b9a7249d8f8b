// The platform's SIF calls that the sound library's RPC client uses. Only AU_SIFCommander.cpp and
// AU_SIFCallbacks.cpp include it.
#pragma once
#include "platform/ee/EE_Cache.h"
#include "platform/iop/IOP_SifCommand.h"
#include "platform/iop/IOP_SifRpc.h"
