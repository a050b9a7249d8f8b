/*
 * Tries the alternatives in turn, starting with m_current, and makes the first that serves a
 * request in full the new current one. m_position is the one offset kept for all of them, taken
 * over from the copy that succeeded last. Size and Eof ask the current copy alone.
 */
#include "files/PK_FileRepMulti.h"

#include "foundation/support/QOR_FatalError.h"

pkFileRepMulti::pkFileRepMulti(pkFileRep** alternatives, int count)
    : m_alternatives(alternatives), m_count(count < 0 ? 0 : count), m_current(0), m_position(0) {}

pkFileRepMulti::~pkFileRepMulti() {
  for (int i = 0; i < m_count; ++i) delete m_alternatives[i];
  delete[] m_alternatives;
}

bool pkFileRepMulti::Open(const char*, const char*) {
  qorFatalErrorMinimal();
}

bool pkFileRepMulti::Close() {
  for (int i = 0; i < m_count; ++i) m_alternatives[i]->Close();
  return true;
}

int pkFileRepMulti::Read(void* buffer, int size, int count) {
  int items = 0;
  for (int tried = 0; tried < m_count; ++tried) {
    // Wraps round so that a copy is tried at most once per call: with 3 copies and m_current 2 the
    // order is 2, 0, 1.
    int index = (m_current + tried) % m_count;
    pkFileRep* alternative = m_alternatives[index];
    // A copy's own offset may be stale, or moved by an earlier short read, so it is set to
    // m_position before the attempt.
    if (!alternative->Seek(m_position, pkSeekType_Start)) {
      m_error = alternative->LastError();
      return items;
    }
    items = alternative->Read(buffer, size, count);
    if (items == count) {
      m_current = index;
      m_position = static_cast<int>(alternative->Tell());
      m_error = pkErrorCode_None;
      return count;
    }
    m_error = alternative->LastError();
  }
  return items;
}

bool pkFileRepMulti::Seek(long offset, pkSeekType type) {
  for (int tried = 0; tried < m_count; ++tried) {
    int index = (m_current + tried) % m_count;
    pkFileRep* alternative = m_alternatives[index];
    if (alternative->Seek(offset, type)) {
      m_current = index;
      m_position = static_cast<int>(alternative->Tell());
      m_error = pkErrorCode_None;
      return true;
    }
    m_error = alternative->LastError();
  }
  return false;
}

long pkFileRepMulti::Tell() {
  return m_position;
}

long pkFileRepMulti::Size() {
  return m_count > 0 ? m_alternatives[m_current]->Size() : 0;
}

bool pkFileRepMulti::Eof() {
  return m_count > 0 ? m_alternatives[m_current]->Eof() : true;
}
