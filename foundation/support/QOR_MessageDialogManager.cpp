/*
 * Keeps one option word per dialog type in a table; reads and writes share one accessor, which
 * calls qorFatalErrorMinimal for a type outside 0 to 3 before the table is indexed.
 */
#include "foundation/support/QOR_MessageDialogManager.h"

#include "foundation/support/QOR_FatalError.h"

namespace {

unsigned s_qorMessageOptions[qorMessageDialogType_Count] = {0, 0, 0, 0};

unsigned& qorMessageOptionsOf(qorMessageDialogType type) {
  if (type < 0 || type >= qorMessageDialogType_Count) qorFatalErrorMinimal();
  return s_qorMessageOptions[type];
}

}  // namespace

void qorMessageDialogManager::SetMessageOptions(qorMessageDialogType type, unsigned options) {
  qorMessageOptionsOf(type) = options;
}

unsigned qorMessageDialogManager::GetMessageOptions(qorMessageDialogType type) {
  return qorMessageOptionsOf(type);
}
