// The console's own file system on the disc: finds a file of the ISO-9660 image by its "cdrom0:" path, for
// the IOP's file I/O and the reboot image. Level-1 discs keep at most eight characters of a name and three of
// its extension, so a name that is not found whole is looked for in that shortened form too.
#pragma once
#include <cstdint>

namespace platform::cdvd {

// `path`: an optional device ("cdrom0:"), then components separated by "\" or "/"; a ";1" version on the
// last is optional. Case does not matter. Gives the file's first sector and size; false when the drive is
// empty, the image is malformed or the file is not there.
bool SearchImageFile(const char* path, std::uint32_t* sector, std::uint32_t* size);

}  // namespace platform::cdvd
