#include "shell/SH_SystemsStartup.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"

namespace shSystemsStartupImpl {

// Bytes of the real-time pool.
constexpr int kRealTimePoolBytes = 65536;
// The product name, " v" and the source revision (at most 31 characters); there is no revision text yet.
const char* const kProgramShortNameAndVersion = "Robots v1";

}  // namespace shSystemsStartupImpl

void SystemsStartup() {
  g_poolsizeRealTime = shSystemsStartupImpl::kRealTimePoolBytes;
  qorSetProgramShortNameAndVersion(shSystemsStartupImpl::kProgramShortNameAndVersion);
  g_qorUseFinalMedia = true;
  g_qorUseExceptionSupportIfLinked = true;
  qorStartupRunTimeEnvironment();
}
