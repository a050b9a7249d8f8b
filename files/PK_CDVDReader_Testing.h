// The disc reader's test entry point: dropping the requests in flight.
// Kept out of the door: only tests call them.
#pragma once
#include "files/PK_CDVDReader.h"

// Forgets every request in flight, as after the IOP was reset (none pending, no packet out).
void pkCDReader_AbandonRequests();
