// Where the program's screen captures go on the host: one folder (the working folder unless set), files
// opened for writing by plain name only, so that a capture name can never reach another folder.
#pragma once
#include <cstdio>

namespace platform::host {

// "." until set; null goes back to it.
void SetCaptureFolder(const char* folder);
const char* CaptureFolder();

// A plain file name (no folder separators, no device, not "." or "..") opened in the capture folder with
// mode "wb"; null, after a line on standard error, for any other name or when the file cannot be created.
std::FILE* OpenCaptureFile(const char* name);

}  // namespace platform::host
