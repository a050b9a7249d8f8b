// The disc of this run: an ISO-9660 image named on the command line or found in the data root goes into the
// drive, so the program runs from final media; without one (or with "--host-files") the drive stays empty
// and files come from the data root folder.
#pragma once
#include <span>

namespace platform::host {

// The image the data root may hold.
constexpr char kDataRootDiscImage[] = "game.iso";

// Puts the disc in the drive after the flags are taken: "--disc-image FILE", otherwise the data root's
// "game.iso" when it exists; nothing with "--host-files". False, after one line on standard error naming the
// image, when the named image cannot be opened.
bool InsertDisc();

// Whether the disc the program boots from holds `files` (paths below the disc's top, "GMD/gmd.zip"): the image in
// the drive, or the data root folder while the drive is empty. False, after one line on standard error naming the
// image or the folder and what is missing there (the folder itself, an ISO-9660 volume, the first file of
// `files` not found), when it does not.
bool DiscHolds(std::span<const char* const> files);

}  // namespace platform::host
