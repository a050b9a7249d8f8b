// The disc back end's test entry points: the state of its read-ahead.
// Kept out of the door: only tests call them.
#pragma once
#include "files/PK_FileRepCDVD.h"

struct pkFileRepCDVDTesting {
  static int CurrentHalf(const pkFileRepCDVD& rep) { return rep.m_currentHalf; }
  static const pkCDReadRequest& HalfRequest(const pkFileRepCDVD& rep, int half) { return rep.m_request[half]; }
  static bool IsUnbuffered(const pkFileRepCDVD& rep) { return rep.m_unbuffered; }
};
