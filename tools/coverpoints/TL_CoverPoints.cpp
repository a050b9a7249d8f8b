/*
 * Reads a cover-point description into groups of points, and writes such groups out as the bytes
 * of the game's file. The parser goes line by line and adds each point to the newest group, so
 * order in the text is order in the file. The writer walks the same vector and puts each count
 * before the items it counts.
 */
#include "tools/coverpoints/TL_CoverPoints.h"

#include "tests/support/TS_WritingSerialiser.h"

#include <cstdio>
#include <sstream>

namespace tl {

// `groups` is emptied first; after a failure it still holds what was read before the bad line.
// Text without any words succeeds with no groups.
bool ParseCoverPoints(const std::string& text, std::vector<CoverPointGroup>& groups, std::string& error) {
  groups.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A line that is all comment becomes blank and is skipped, but it has already been counted, so
    // error messages match the text file.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    std::string rest;
    if (word == "group") {
      CoverPointGroup group;
      // The last read must fail for the line to be accepted: "group 3 0 7" is refused because "7"
      // is left over.
      if (!(words >> group.id >> group.flags) || (words >> rest)) {
        error = "line " + std::to_string(number) + ": group ID FLAGS";
        return false;
      }
      groups.push_back(group);
    } else if (word == "point") {
      CoverPoint point;
      // The empty test comes first and also guards the back() call below.
      if (groups.empty() || !(words >> point.x >> point.y >> point.z) || (words >> rest)) {
        error = "line " + std::to_string(number) + (groups.empty() ? ": a point before any group" : ": point X Y Z");
        return false;
      }
      groups.back().points.push_back(point);
    } else {
      error = "line " + std::to_string(number) + ": unknown word \"" + word + "\"";
      return false;
    }
  }
  return true;
}

std::string WriteCoverPoints(const std::vector<CoverPointGroup>& groups, bool binary, int version) {
  tsWritingSerialiser writer(binary);
  writer.BeginBlock("CoverPoints", nullptr);
  writer.TextLabel("Version\t").Serialise(version);
  writer.TextNewLine();
  int count = static_cast<int>(groups.size());
  writer.TextLabel("CoverPointCount\t").Serialise(count);
  writer.TextNewLine();
  for (int i = 0; i < count; ++i) {
    const CoverPointGroup& group = groups[static_cast<std::size_t>(i)];
    char name[32];
    // Blocks are named by position, not by ID: a first group with ID 7 is still "CoverPoint0".
    std::snprintf(name, sizeof name, "CoverPoint%d", i);
    writer.BeginBlock(name, nullptr);
    // The serialiser is handed local copies, so the const groups stay untouched.
    int id = group.id, flags = group.flags, points = static_cast<int>(group.points.size());
    writer.TextLabel("ID\t").Serialise(id);
    writer.TextNewLine();
    writer.TextLabel("Flags\t").Serialise(flags);
    writer.TextNewLine();
    writer.TextLabel("PointCount\t").Serialise(points);
    writer.TextNewLine();
    writer.BeginBlock("PointArray", nullptr);
    for (CoverPoint p : group.points) {
      writer.Serialise(p.x).Serialise(p.y).Serialise(p.z);
      writer.TextNewLine();
    }
    writer.EndBlock("PointArray");
    writer.EndBlock(name);
  }
  writer.EndBlock("CoverPoints");
  return writer.Bytes();
}

}  // namespace tl
