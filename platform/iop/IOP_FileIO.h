// The IOP's file-I/O calls. With a disc image in the drive, "cdrom0:" paths name files of its ISO-9660 file
// system (read-only). Otherwise both file devices are served from the host folder that stands in for the disc
// and the development host (platform/host DataRoot): "host0:" and "cdrom0:" paths name files below it, with
// "/" or "\" as separators, upper-case names matched to the folder's files without regard to case, and a
// disc name's version suffix (";1") ignored. No path leaves the folder.
#pragma once

// Opens a file; returns a descriptor (0 or more) or a negative error. `mode` is the permission of a new file.
int sceOpen(const char* name, int flags, int mode);
int sceClose(int descriptor);
// Bytes read (0 at the end of the file) or a negative error.
int sceRead(int descriptor, void* buffer, int size);
int sceWrite(int descriptor, const void* buffer, int size);
// The new offset from the start of the file, or a negative error.
int sceLseek(int descriptor, int offset, int origin);

namespace platform::iop {

// Open flags, combined.
constexpr int kOpenRead = 0x0001;
constexpr int kOpenWrite = 0x0002;
constexpr int kOpenAppend = 0x0100;
constexpr int kOpenCreate = 0x0200;
constexpr int kOpenTruncate = 0x0400;

// Seek origins.
constexpr int kSeekStart = 0;
constexpr int kSeekCurrent = 1;
constexpr int kSeekEnd = 2;

// Sees the size asked of every sceRead (tests follow how a reader splits its requests). Null removes it.
using FileReadObserver = void (*)(int descriptor, int size);
void SetFileReadObserver(FileReadObserver observer);

}  // namespace platform::iop
