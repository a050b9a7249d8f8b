// The systems start-up of the game program: the settings the support library needs before it starts,
// then the run-time start-up.
#pragma once

void SystemsStartup();
