// The EE side of the program's own disc reader: sector read requests sent to the "TwoPakkel.irx" module on
// the IOP as SIF command packets, at most 8 in flight, each completed by the module's reply packet.
#pragma once

// One sector read. The completion handler changes `status` in interrupt context.
struct pkCDReadRequest {
  int sector;  // first logical sector
  int sectorCount;
  void* buffer;  // destination, aligned to 64 bytes, at least sectorCount * 2,048 bytes
  int thread;    // woken on completion when not 0; the reader always stores 0 and polls
  volatile int status;
};

constexpr int pkCDSectorSize = 2048;
constexpr int pkCDReadStatus_Done = 0;
constexpr int pkCDReadStatus_Pending = 19;
constexpr int pkCDReadStatus_NotSent = 0x1000;
constexpr int pkCDReader_MaxRequestsPending = 8;

// Loads and checks the module; on final media enables the reader and builds the directory database.
bool pkCDReader_StartUp();
// Sends the request: false, with status pkCDReadStatus_NotSent, when 8 are pending or the send fails. A post
// while the reader is not enabled is fatal.
bool pkCDReader_PostRequest(pkCDReadRequest* request);
// A poll point while the request is pending.
bool pkCDReader_IsRequestComplete(const pkCDReadRequest* request);
// Polls until the request is no longer pending; true when it succeeded. A request the module never answers
// is fatal.
bool pkCDReader_WaitUntilRequestIsComplete(pkCDReadRequest* request);

// The SIF command handlers for a completed read and for the module's version.
void SIFCMD_RequestComplete(void* packet, void* data);
void SIFCMD_Version(void* packet, void* data);

int pkCDReader_GetRequestsPending();
void pkCDReader_GetModuleVersion(int& major, int& minor);
