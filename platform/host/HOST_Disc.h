// The disc of this run: an ISO-9660 image named on the command line or found in the data root goes into the
// drive, so the program runs from final media; without one (or with "--host-files") the drive stays empty
// and files come from the data root folder.
#pragma once

namespace platform::host {

// The image the data root may hold.
constexpr char kDataRootDiscImage[] = "game.iso";

// Puts the disc in the drive after the flags are taken: "--disc-image FILE", otherwise the data root's
// "game.iso" when it exists; nothing with "--host-files". False, after a line on standard error, when the
// named image cannot be opened.
bool InsertDisc();

}  // namespace platform::host
