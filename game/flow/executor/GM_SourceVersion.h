// The source-version text of the program: product words, the revision field, the date field and the release
// word. The shell builds the program's short name and version from its revision.
#pragma once

extern const char gmSourceVersion[];
