/*
 * Supplies the defaults back ends inherit: a stored error, requests that are already complete, and
 * a fatal asynchronous read.
 */
#include "files/PK_FileRep.h"

#include "foundation/support/QOR_FatalError.h"

pkFileRep::~pkFileRep() = default;

bool pkFileRep::ReadReq(void*, int, int) {
  qorFatalErrorMinimal();
}

bool pkFileRep::ReadReqComplete(int&) {
  return true;
}

pkErrorCode pkFileRep::LastError() {
  return m_error;
}

void pkFileRep::SetError(pkErrorCode error) {
  m_error = error;
}
