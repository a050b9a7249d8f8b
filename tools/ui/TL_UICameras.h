// The front-end room's camera placements: way points as text, one a line ("Name x y z rx ry rz fov": the
// place, the Euler angles in degrees and the field of view; "#" starts a comment), written in the binary
// placements form by the camera handler's own serialiser.
#pragma once
#include <string>

namespace tlUICameras {

// False with `error` set when a line does not read.
bool PlacementsFromText(const std::string& text, std::string& binary, std::string& error);

}  // namespace tlUICameras
