// The recorded input file "InputData_%d.bcd" from its text form. One record a line; '#' starts a comment:
//   FRAME BUTTONS AXIS0 AXIS1 AXIS2 AXIS3
// FRAME counts playback updates from 0. BUTTONS is '-' (unchanged), "none" (all released) or the held parts
// joined by '+' (Left Right Up Down Square Circle Triangle Cross Start Select L1 L2 L3 R1 R2 R3); an axis is '-'
// (unchanged) or a number from -1 to 1 (axis 0 and 1 the left stick's x and y, 2 and 3 the right stick's).
#pragma once
#include <string>

namespace tl {

// The bytes of the file; false with `error` naming the line when the text is bad.
bool ConvertInputRecord(const std::string& text, std::string& bytes, std::string& error);

}  // namespace tl
