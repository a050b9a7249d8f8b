#include "foundation/support/QOR_MessageDialogStream.h"

#include "foundation/support/QOR_FatalError.h"

#include <cstring>

qorMessageDialogType g_qorMessageDialogType = qorMessageDialogType_Message;
qorDebugEventContext g_qorFatalErrorContext = {"", nullptr, "", 0};

namespace qorInternal {

MessageDialogStream MessageDialogStream::s_instance;

MessageDialogStream& MessageDialogStream::operator<<(qorMessageDialogType type) {
  g_qorMessageDialogType = type;
  return *this;
}

MessageDialogStream& MessageDialogStream::operator<<(const qorDebugEventContext& context) {
  g_qorFatalErrorContext = context;
  return *this;
}

MessageDialogStream& MessageDialogStream::operator<<(const char* text) {
  if (text == nullptr) text = "";
  // The text may be this buffer itself (a report raised from the display callback): move, do not copy.
  std::size_t length = strnlen(text, kBufferSize - 1);
  std::memmove(m_buffer, text, length);
  m_buffer[length] = '\0';
  qorFatalError(m_buffer);
  return *this;
}

}  // namespace qorInternal
