// The console's system configuration as the program reads it: the language the owner chose in the console's
// settings. On the host it comes from the platform flag "--system-language".
#pragma once

// 0 Japanese, 1 English, 2 French, 3 Spanish, 4 German, 5 Italian, 6 Dutch, 7 Portuguese.
int sceScfGetLanguage();
