// The stack checker: at start-up it fills the part of the program's stack not yet in use with a known
// byte, so that how deep the stack ever reached can be read off in a debugger.
#pragma once

void qorStackChecker_Startup();
void qorStackChecker_Shutdown();
