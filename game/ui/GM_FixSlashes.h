// Movie paths as the disc names them: upper case, forward slashes, no leading or doubled separator.
#pragma once
#include <string>

// Empty stays empty; otherwise upper-cased, "\" made "/", every leading "/" removed and every "//" made "/"
// until none is left.
std::string FixSlashes(const std::string& path);
