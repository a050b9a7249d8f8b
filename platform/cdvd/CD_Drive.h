// The disc drive as the disc library sees it: initialisation, media mode, readiness and the kind of disc,
// which is a console DVD while an image is in the drive and "no disc" when the program runs from a host
// folder.
#pragma once

// Disc types of sceCdGetDiskType.
constexpr int kCdDiskTypeNone = 0x00;
constexpr int kCdDiskTypeDetecting = 0x01;
constexpr int kCdDiskTypeEarlierConsoleCd = 0x10;
constexpr int kCdDiskTypeConsoleCd = 0x12;
constexpr int kCdDiskTypeConsoleDvd = 0x14;

// Media modes of sceCdMmode.
constexpr int kCdMediaCd = 1;
constexpr int kCdMediaDvd = 2;

// Results of sceCdDiskReady.
constexpr int kCdDriveReady = 2;
constexpr int kCdDriveNotReady = 6;

int sceCdInit(int mode);
int sceCdMmode(int media);
// Poll points both.
int sceCdDiskReady(int mode);
int sceCdGetDiskType();
// Resets the console's file system after a change of media; 1.
int sceFsReset();

namespace platform::cdvd {

int MediaMode();
int FsResetCount();

}  // namespace platform::cdvd
