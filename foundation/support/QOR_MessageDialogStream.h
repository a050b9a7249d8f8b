// The dialog stream: set the dialog type and the source context, then insert the text, which raises the
// report for the current type (see qorFatalError).
#pragma once
#include "foundation/support/QOR_DebugEventContext.h"
#include "foundation/support/QOR_MessageDialogType.h"

// The type of the dialog being raised and where it comes from, as the stream last set them.
extern qorMessageDialogType g_qorMessageDialogType;
extern qorDebugEventContext g_qorFatalErrorContext;

namespace qorInternal {

class MessageDialogStream {
 public:
  // Size of the stream's message buffer, terminator included: longer texts are cut.
  static constexpr int kBufferSize = 4096;

  MessageDialogStream& operator<<(qorMessageDialogType type);
  MessageDialogStream& operator<<(const qorDebugEventContext& context);
  // Copies the text into the stream's buffer and hands it to qorFatalError.
  MessageDialogStream& operator<<(const char* text);

  static MessageDialogStream s_instance;

 private:
  char m_buffer[kBufferSize];
};

}  // namespace qorInternal
