// A level's cover points from a short text and the bytes of "coverpoints.gbin" (version 1), written through
// the block serialiser in the calls the game reads them with.
//
// Description lines ("#" starts a comment):
//   group ID FLAGS     a new group: FLAGS 0 a row along a wall, anything else a loop round an obstacle
//   point X Y Z        a point of the last group, in order (Z is height)
#pragma once
#include <string>
#include <vector>

namespace tl {

struct CoverPoint {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct CoverPointGroup {
  int id = 0;
  int flags = 0;
  std::vector<CoverPoint> points;
};

// False with `error` set (naming the line) for a line it cannot read or a point before any group.
bool ParseCoverPoints(const std::string& text, std::vector<CoverPointGroup>& groups, std::string& error);
// The file's bytes, binary or text form; `version` other than 1 only for tests of the reader.
std::string WriteCoverPoints(const std::vector<CoverPointGroup>& groups, bool binary, int version = 1);

}  // namespace tl
