// The game program.
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "shell/SH_SystemsStartup.h"

int main(int argc, char** argv) {
  qorSetProgramArguments(argc, argv);
  SystemsStartup();

  // Platform environment shutdown: qorShutdownPlatformEnvironment() belongs here, before the run-time
  // shutdown, once the platform environment exists.
  qorShutdownRunTimeEnvironment();
  return 0;
}
