// Runs of the game program on the yard's own image (build/disc/yard.iso), headless and without the intro, in a
// test's folder that takes the pad script and the pictures; the change that makes a copy of the built disc
// (TS_DiscCopy.h) start in the yard as that image does; the output's lines and the pictures' pixels, and the
// pixels a test expects of its pictures.
// Header-only.
#pragma once
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ts {

inline std::filesystem::path YardImage() {
  return BuiltDisc() / "yard.iso";
}

// The command that runs the game headless in `folder` on the yard's image itself, every pen in it; the run's own
// arguments follow.
inline std::string YardImageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + YardImage().string() +
         "' --no-intro --headless " + arguments + " 2>&1";
}

// The configuration's "levelDirectory" set to the yard, as the disc builder sets it for yard.iso.
inline tsDiscChange YardLevelChange() {
  return {"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"", "\"levelDirectory\" \"Levels/Yard/\" \"\""};
}

// The yard's creature file TEXT as the runs made before the box pen's guard knew it: without the paragraph of
// the file's opening comment on the guard, without the block of records of the guard (1610), his post's marker
// (1611) and the medium soldier south of the pen (1612), without the marker's dictionary entry, and without the
// marker line that ends every light soldier's record and names the field in their dictionary entry. "" when an
// addition is not where this looks.
inline std::string YardCreatureTextWithoutBoxesGuard(std::string text) {
  const auto cut = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    const std::size_t end = at == std::string::npos ? at : text.find(to, at);
    if (end == std::string::npos) return false;
    text.erase(at, end - at);
    return true;
  };
  const std::string squad = "\t\t\"SquadID\"\n";
  const std::string marker = "\t\t\"RolePositionMarker\"\n";
  const std::size_t dictionary = text.find(squad + marker + "\t}\n");
  if (dictionary == std::string::npos) return "";
  text.erase(dictionary + squad.size(), marker.size());
  if (!cut("// The box pen's guard:", "// The north-west pen's flyers") ||
      !cut("\t~RolePositionMarker\n\t{\n\t\t\"Position\"\n\t\t\"Radius\"\n\t}\n", "}\n~Instances\n") ||
      !cut("\t// The box pen's guard:", "\t// The north-west pen's shield-arm soldier"))
    return "";
  const std::string head = "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:";
  const std::string line = "\t\tDefault\n";
  for (std::size_t at = text.find(head, text.find("~Instances\n")); at != std::string::npos;
       at = text.find(head, at + head.size())) {
    // The record's last line, its marker, ends where its closing brace's line begins.
    const std::size_t close = text.find("\t}\n", at);
    if (close == std::string::npos || close < line.size() || text.compare(close - line.size(), line.size(), line) != 0)
      return "";
    text.erase(close - line.size(), line.size());
  }
  return text;
}

// The text the shipped yard's creature file holds of the field pen's first drop ship's last passenger, the
// shield-arm soldier (1557), let go curled up as a ball after the spider tank, each as the runs made before the
// ship carried him knew it and as the file holds it: the ship's door scheme and passenger list, and the spider
// tank's record with his after it.
struct YardTextEdit {
  std::string before, after;
};
inline std::vector<YardTextEdit> YardShipsShieldArmEdits() {
  const std::string tank = "\t\tObjectId:       1553\n\t\tNotDefault 20 -110 0\n\t\tNotDefault 1 0 0 0\n"
                           "\t\tNotDefault false\n\t\tDefault\n\t}\n";
  const std::string shieldArm = "\t~CreatureShieldArm\n\t{\n\t\tObjectId:       1557\n\t\tNotDefault 20 -110 0\n"
                                "\t\tNotDefault 1 0 0 0\n\t\tNotDefault false\n\t}\n";
  return {{"\t\tNotDefault \"oopoo\"\n\t\tNotDefault 4 1550 1551 1552 1553\n",
           "\t\tNotDefault \"oopooo\"\n\t\tNotDefault 5 1550 1551 1552 1553 1557\n"},
          {tank, tank + shieldArm}};
}

// The yard's creature file TEXT without the drop ship's shield-arm soldier (YardShipsShieldArmEdits): a shield-arm
// soldier more in the file moves the creatures' shared random numbers and so every other yard run's frames, which
// were made before the ship carried him. "" when his lines are not where this looks.
inline std::string YardCreatureTextWithoutShipsShieldArm(std::string text) {
  for (const YardTextEdit& edit : YardShipsShieldArmEdits()) {
    const std::size_t at = text.find(edit.after);
    if (at == std::string::npos) return "";
    text.replace(at, edit.after.size(), edit.before);
  }
  return text;
}

// The yard's creature file as the runs made before the box pen's guard knew it (YardCreatureTextWithoutBoxesGuard)
// and before the field pen's first drop ship carried its shield-arm soldier (YardCreatureTextWithoutShipsShieldArm).
inline std::string YardCreatureText() {
  const std::string text = YardCreatureTextWithoutShipsShieldArm(SampleDataFile("Levels/Yard/creature.tdb"));
  return text.empty() ? text : YardCreatureTextWithoutBoxesGuard(text);
}

// The change that leaves the drop ship's shield-arm soldier out of a copy of the yard's image as it is otherwise
// shipped (YardCreatureTextWithoutShipsShieldArm): for the runs on the image made before the ship carried him.
inline tsDiscChange YardShipsShieldArmLeftOutChange() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string shipped = SampleDataFile(file);
  const std::string without = YardCreatureTextWithoutShipsShieldArm(shipped);
  if (without.empty()) return {file, "(the drop ship's shield-arm soldier)", ""};
  return {file, shipped, without};
}

// The changes that give a copy's field pen back its shield-arm soldier (1557) as the first drop ship's last
// passenger, as the shipped yard has him (YardShipsShieldArmEdits).
inline std::vector<tsDiscChange> YardShipsShieldArmChanges() {
  std::vector<tsDiscChange> changes;
  for (const YardTextEdit& edit : YardShipsShieldArmEdits())
    changes.push_back({"Levels/Yard/creature.tdb", edit.before, edit.after});
  return changes;
}

// The change that makes a copy's creature file the one the runs made before the box pen's guard knew
// (YardCreatureText): his block, his post's marker, the medium soldier who hears the centre's shots and the
// light soldiers' marker lines move every other yard run, so every copy (YardDiscCopy) leaves them out. The
// helpers here that find text in the file find it in that text.
inline tsDiscChange YardBoxesGuardLeftOutChange() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string without = YardCreatureText();
  if (without.empty()) return {file, "(the box pen's guard and the light soldiers' marker lines)", ""};
  return {file, SampleDataFile(file), without};
}

// The changes that keep the yard's soldiers at peace until they are struck (with YardLevelChange, on a disc
// copy): the light and the medium soldiers' species tuning in the creature dictionary gives them no sight
// ("VisibleRange" and "AwarenessRange" 0), no hearing ("HearingRange" 0) and no ground to patrol ("PatrolRange"
// 0), so they stand where they were placed, facing the way they were placed, and neither see nor hear the robot
// nor call each other. A soldier that a shot strikes (or that a shot passes close by) is alarmed, learns where
// the robot is and goes to search for it, but never sees it, so it fires no volley. (Turning the row away
// would not do: a soldier senses the robot all round within its awareness range, 40 for the light soldier.)
// Besides, the light soldiers' "BehaviourType" leaves the creature file's dictionary and each row soldier's
// record (no mind reads it), the shape of record YardRampPenChanges extends.
inline std::vector<tsDiscChange> YardGruntsAtPeaceChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string grunt = "\t\tNotDefault true\n\t\tNotDefault 2\n";
  const std::string range = " \"Range(0.000000,500.000000)\"\n";
  std::vector<tsDiscChange> changes = {{file, "\t\t\"Generate\"\n\t\t\"BehaviourType\"\n", "\t\t\"Generate\"\n"}};
  for (int i = 0; i < 3; ++i) changes.push_back({file, grunt, "\t\tNotDefault true\n"});
  // The light soldier's tuning, then the medium soldier's (the grenade soldier's too: it inherits it).
  changes.push_back({"creature.tmd", "\t\tInteger \"False\" \"VisibleRange\" 100" + range,
                     "\t\tInteger \"False\" \"VisibleRange\" 0" + range});
  changes.push_back({"creature.tmd",
                     "\t\tInteger \"False\" \"HearingRange\" 90" + range + "\t\tInteger \"False\" \"CombatRange\"",
                     "\t\tInteger \"False\" \"HearingRange\" 0" + range + "\t\tInteger \"False\" \"PatrolRange\" 0" +
                         range + "\t\tInteger \"False\" \"CombatRange\""});
  changes.push_back({"creature.tmd", "\t\tFloat \"False\" \"AwarenessRange\" 40" + range,
                     "\t\tFloat \"False\" \"AwarenessRange\" 0" + range});
  changes.push_back({"creature.tmd", "\t\tFloat \"False\" \"AwarenessRange\" 5" + range,
                     "\t\tFloat \"False\" \"AwarenessRange\" 0" + range + "\t\tInteger \"False\" \"VisibleRange\" 0" +
                         range + "\t\tInteger \"False\" \"HearingRange\" 0" + range +
                         "\t\tInteger \"False\" \"PatrolRange\" 0" + range});
  return changes;
}

// The change that moves warp gate 0 14 short of (x, y), turned to `degrees`: the robot arrives at (x, y) facing
// that way.
inline tsDiscChange YardGateArrivalChange(float x, float y, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  char to[160];
  std::snprintf(to, sizeof to, "\t\tNotDefault %.4f %.4f 0\n\t\tNotDefault %.6f 0 0 %.6f\n", x - 14.0f * std::cos(a),
                y - 14.0f * std::sin(a), std::cos(0.5f * a), std::sin(0.5f * a));
  return {"Levels/Yard/creature.tdb", "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n", to};
}

// The change that turns warp gate 0 to `degrees` about the centre, 14 from it, facing it: the robot arrives
// at the centre facing that way.
inline tsDiscChange YardGateFacingChange(float degrees) {
  return YardGateArrivalChange(0.0f, 0.0f, degrees);
}

// The change that moves and turns warp gate 0 so that the robot arrives at (-20, 30) facing the north-west pen's
// sergeant at (-30, 44), 17 from him.
inline tsDiscChange YardGateBeforeTheSargeChange() {
  return {"Levels/Yard/creature.tdb", "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n",
          "\t\tNotDefault -11.86 18.6 0\n\t\tNotDefault 0.4579 0 0 0.8890\n"};
}

// The changes (after YardGruntsAtPeaceChanges) that put the ramp pen's two light grunts into the yard, with
// the soldiers' "InitialState" in the yard's file dictionary (before their squad's line, their last): one 8 above the
// ramp's middle that drops onto it when it wakes (state 4), and one just above the ramp's top that drops onto it (state
// 6) and follows its nodes, the first on the top, the second on the ground beyond, jumping off the top between them.
// They wake only once the robot comes within some 20 of them, in view.
inline std::vector<tsDiscChange> YardRampPenChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = {
      {file, "\t\t\"Generate\"\n\t\t\"SquadID\"\n\t}\n",
       "\t\t\"Generate\"\n\t\t\"InitialState\"\n\t\t\"FirstNode\"\n\t\t\"SquadID\"\n\t}\n"},
      {file, "\t~CreatureWarpGate\n\t{\n\t\t\"Position\"",
       "\t~CommandNode\n\t{\n\t\t\"Position\"\n\t\t\"Links\"\n\t}\n\t~CreatureWarpGate\n\t{\n\t\t\"Position\""}};
  for (const char* place : {"10 -2 0", "12 0 0", "14 2 0"}) {
    const std::string record =
        std::string("\t\tNotDefault ") + place + "\n\t\tNotDefault 0 0 0 1\n\t\tNotDefault true\n";
    changes.push_back({file, record, record + "\t\tDefault\n\t\tDefault\n"});
  }
  changes.push_back(
      {file, "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n",
       "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       300\n\t\tNotDefault 0 28 9.5\n"
       "\t\tNotDefault 0.7071068 0 0 0.7071068\n\t\tNotDefault true\n\t\tNotDefault 4\n\t\tDefault\n\t\tDefault\n\t}\n"
       "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       301\n\t\tNotDefault 0 30.5 4\n"
       "\t\tNotDefault 0.7071068 0 0 0.7071068\n\t\tNotDefault true\n\t\tNotDefault 6\n"
       "\t\tNotDefault 302\n\t\tDefault\n\t}\n"
       "\t~CommandNode\n\t{\n\t\tObjectId:       302\n\t\tNotDefault 0 31 2.6\n\t\tNotDefault 1 303\n\t}\n"
       "\t~CommandNode\n\t{\n\t\tObjectId:       303\n\t\tNotDefault 0 37 0\n\t\tDefault\n\t}\n"
       "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n"});
  return changes;
}

// The change that leaves the yard's grenade soldier (creature 20) out, so that he does not walk into a run's
// aim or blasts.
inline tsDiscChange YardGrenadierAwayChange() {
  const std::string record = "\t\tObjectId:       20\n\t\tNotDefault 17 0 0\n\t\tNotDefault 0 0 0 1\n\t\tNotDefault ";
  return {"Levels/Yard/creature.tdb", record + "true\n", record + "false\n"};
}

// The changes that take every companion pickup out of the yard's creature file but those that give the
// companions `kept` (their "GizmiteBit" numbers), so that a walk meets no other family's pickup wherever it
// lies. A number that no pickup gives makes a change that cannot be made, so the copy reports it.
inline std::vector<tsDiscChange> YardPickupsOnlyChanges(const std::vector<int>& kept) {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::string head = "\t~GizmitePickup\n\t{\n";
  const std::string tail = "\n\t}\n";
  std::vector<tsDiscChange> changes;
  std::vector<bool> found(kept.size(), false);
  // (The file's dictionary names the pickup's fields under the same head; the records follow it.)
  const std::size_t instances = text.find("~Instances\n");
  for (std::size_t at = text.find(head, instances == std::string::npos ? text.size() : instances);
       at != std::string::npos; at = text.find(head, at + head.size())) {
    const std::size_t end = text.find(tail, at);
    if (end == std::string::npos) break;
    const std::string record = text.substr(at, end + tail.size() - at);
    // The record's lines: the object id, the position, the companion's number, the slot.
    std::istringstream lines(record.substr(head.size()));
    std::string objectId, position, bit;
    std::getline(lines, objectId);
    std::getline(lines, position);
    std::getline(lines, bit);
    int number = -1;
    if (std::sscanf(bit.c_str(), " NotDefault %d", &number) != 1) {
      changes.push_back({file, record + "(no companion number)", ""});
      continue;
    }
    bool keep = false;
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (kept[i] == number) keep = found[i] = true;
    if (!keep) changes.push_back({file, record, ""});
  }
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (!found[i]) changes.push_back({file, "(a pickup of companion " + std::to_string(kept[i]) + ")", ""});
  return changes;
}

// The robot's walk to the yard's rocket kill (its pad script): left to y 5 and west along the pickups to the
// cluster rockets (x -10 and -12.5), right back to y 0, then east towards the row of light soldiers, and four
// salvos.
inline constexpr const char* kYardRocketsScript = R"(0 0 -
10 0 - 128 128 0 128
50 0 - 128 128 128 255
126 0 - 128 128 128 128
130 0 - 128 128 255 128
160 0 - 128 128 128 128
165 0 - 128 128 128 0
235 0 - 128 128 128 128
245 0 R1
251 0 -
285 0 R1
291 0 -
325 0 R1
331 0 -
365 0 R1
371 0 -
)";

// The changes that leave the yard's pens (the hill's spider tank, the field's generator, drop ships, icebergs,
// their passengers and command nodes, and the types' dictionary entries) out of a copy, as one block of records
// and one of dictionary entries: the yard as the runs of the row and the pickups know it. Every creature the
// level makes, even one that is never generated, moves the creatures' shared random numbers and so the runs'
// frames. A shipped file whose blocks are not where these look gives a change that cannot be made.
inline std::vector<tsDiscChange> YardPensLeftOutChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::size_t dictionaryStart = text.find("\t~CreatureMediumGrunt\n\t{\n");
  const std::size_t dictionaryEnd = text.find("}\n~Instances\n");
  const std::size_t recordsStart = text.find("\t~CreatureSpiderTank\n\t{\n\t\tObjectId:       1410\n");
  const std::size_t recordsEnd = text.find("\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n");
  if (dictionaryStart == std::string::npos || dictionaryEnd == std::string::npos || dictionaryEnd < dictionaryStart ||
      recordsStart == std::string::npos || recordsEnd == std::string::npos || recordsEnd < recordsStart)
    return {{file, "(the pens' blocks)", ""}};
  return {{file, text.substr(dictionaryStart, dictionaryEnd - dictionaryStart), ""},
          {file, text.substr(recordsStart, recordsEnd - recordsStart), ""}};
}

// The line that opens the wall pen's block of records in the yard's creature file (the block runs to the pickups').
inline constexpr const char* kYardWallPenRecordsLine = "\t// The wall pen: the guerrillas";

// The change (on a copy with the pens) that leaves the field pen's records out, and those of the pens after it up
// to the wall pen's, the hill's spider tank alone in the yard (the wall pen's block is left out on its own); with
// YardDropShipPoolLeftOut the yard is as the hill's first runs knew it.
inline tsDiscChange YardFieldPenLeftOutChange() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::size_t start = text.find("\t~CreatureGenerator\n\t{\n\t\tObjectId:       1500\n");
  const std::size_t end = text.find(kYardWallPenRecordsLine);
  if (start == std::string::npos || end == std::string::npos || end < start)
    return {file, "(the field pen's block)", ""};
  return {file, text.substr(start, end - start), ""};
}

// The changes (after YardGruntsAtPeaceChanges, on a copy with the pens) that keep the pens' light soldiers'
// records in step with the dictionary: each loses its "BehaviourType" line, its last. (The pens' soldiers are at
// peace through the species tuning YardGruntsAtPeaceChanges already changes.)
// The soldiers `skipped` keep their records as they are (for a copy that leaves them out), and so do the wall
// pen's (ids 1900 to 2099) unless `withWallPen`.
inline std::vector<tsDiscChange> YardPenSoldiersAtPeaceChanges(const std::vector<int>& skipped = {},
                                                                bool withWallPen = false) {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::string head = "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       ";
  std::vector<tsDiscChange> changes;
  for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + head.size())) {
    const int id = std::atoi(text.c_str() + at + head.size());
    const std::size_t close = text.find("\n\t}\n", at);
    bool skip = (id >= 10 && id <= 12) || (!withWallPen && id >= 1900 && id <= 2099);
    for (int other : skipped) skip = skip || other == id;
    if (close == std::string::npos || skip) continue;
    const std::size_t last = text.rfind("\n\t\t", close - 1);
    const std::string record = text.substr(at, close - at);
    changes.push_back({file, record, text.substr(at, last - at)});
  }
  return changes;
}

// Takes `lines` (each a model's archive or an actor pool's name, as the file lists them) out of a yard disc copy's
// animation data ("" when done, else what went wrong): a pool's start-up and its model's load move every other
// yard run. The copy's "Levels/Yard/AnimConfig.gtxt" loses each line in both its blocks, and its binary form
// leaves the archive, so the game reads the text.
inline std::string YardAnimConfigLinesLeftOut(const tsTempDataRoot& folder, const std::vector<std::string>& lines,
                                              const std::string& what) {
  const std::string archive = folder.Folder() + "/GMD/gmd.zip";
  const std::string member = "Levels/Yard/AnimConfig.gtxt";
  const std::string stage = folder.Folder() + "/pool";
  std::filesystem::create_directories(stage + "/Levels/Yard");
  if (std::system(("unzip -p '" + archive + "' '" + member + "' > '" + stage + "/" + member + "'").c_str()) != 0)
    return "no " + member + " in " + archive;
  std::string text;
  {
    std::ifstream in(stage + "/" + member, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t taken = 0;
  for (const std::string& name : lines) {
    const std::string line = "\t\t\t" + name + "\n";
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at)) {
      text.erase(at, line.size());
      ++taken;
    }
  }
  if (taken != 2 * lines.size())
    return member + " names " + what + " " + std::to_string(taken) + " times, not " + std::to_string(2 * lines.size());
  std::ofstream(stage + "/" + member, std::ios::binary) << text;
  if (std::system(("cd '" + stage + "' && zip -q '" + archive + "' '" + member + "'").c_str()) != 0)
    return "cannot add " + member;
  // (A copy whose text was changed before has no binary form left to take out.)
  std::system(("zip -q -d '" + archive + "' Levels/Yard/AnimConfig.gbin >/dev/null 2>&1").c_str());
  return "";
}

// The drop ships' and the heavy soldiers' models and actor pools taken out of a yard disc copy's animation data:
// the yard as the runs without the pens know it.
inline std::string YardDropShipPoolLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(folder, {"Dropship.zip", "gmActorDropShip", "HeavyGrunt.zip", "gmActorHeavyGrunt"},
                                    "the drop ship's and the heavy soldier's models and pools");
}

// The changes (on a copy with the pens) that leave the north-west pen's heavy soldiers out: their block of
// records (from its comment line to the next pen's or the pickups' records) and their type's dictionary entry.
// With YardHeavyPoolLeftOut the yard is as the other pens' runs knew it.
inline std::vector<tsDiscChange> YardHeavyPenLeftOutChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::size_t start = text.find("\t// The north-west pen's heavy soldiers");
  const std::size_t end = start == std::string::npos ? start : text.find("\t~CommandNode\n\t{\n\t\tObjectId:       1703\n", start);
  const std::size_t close = end == std::string::npos ? end : text.find("\n\t}\n", end);
  const std::size_t entry = text.find("\t~CreatureHeavyGrunt\n\t{\n\t\t\"Position\"");
  const std::size_t entryEnd = entry == std::string::npos ? entry : text.find("\t}\n", entry);
  if (close == std::string::npos || entryEnd == std::string::npos) return {{file, "(the heavy soldiers' pen)", ""}};
  return {{file, text.substr(entry, entryEnd + 3 - entry), ""}, {file, text.substr(start, close + 4 - start), ""}};
}

inline std::string YardHeavyPoolLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(folder, {"HeavyGrunt.zip", "gmActorHeavyGrunt"}, "the heavy soldier's model and pool");
}

// The shield-arm soldier's laser looks (the "LaserSA" muzzle flash, bolt and impact) taken out of a yard disc copy's
// main archive ("" when done): for the runs whose pictures were made before his lasers had them, where a bolt
// flying from him at the robot hangs over his figure in the robot's view.
inline std::string YardShieldArmLaserLooksLeftOut(const tsTempDataRoot& folder) {
  const std::string command = "zip -q -d '" + folder.Folder() +
                              "/GMD/gmd.zip' effects/LaserSABullet.fxb effects/LaserSAImpact.fxb effects/LaserSAMuzzle.fxb";
  return std::system(command.c_str()) == 0 ? "" : "the shield-arm soldier's laser looks stay in the copy";
}

// The changes that leave the wall pen out of a copy with the pens: its block of records (from its opening line to
// the pickups' records) and its types' dictionary entries (the guerrilla's to the dictionary's end). With
// YardWallPenPoolLeftOut the yard is as the runs made before that pen knew it.
inline std::vector<tsDiscChange> YardWallPenLeftOutChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::size_t start = text.find(kYardWallPenRecordsLine);
  const std::size_t end = text.find("\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n");
  const std::size_t entry = text.find("\t~CreatureGuerrilla\n\t{\n\t\t\"Position\"");
  const std::size_t entryEnd = text.find("}\n~Instances\n");
  if (start == std::string::npos || end == std::string::npos || end < start || entry == std::string::npos ||
      entryEnd == std::string::npos || entryEnd < entry)
    return {{file, "(the wall pen's blocks)", ""}};
  return {{file, text.substr(entry, entryEnd - entry), ""}, {file, text.substr(start, end - start), ""}};
}

// The wall pen's types' models and actor pools, each one's pair of lines in the yard's animation data.
inline std::vector<std::string> YardGuerrillaPoolLines() { return {"Guerrilla.zip", "gmActorGuerrilla"}; }
inline std::vector<std::string> YardJetBikePoolLines() { return {"JetBike.zip", "gmActorJetBike"}; }
inline std::vector<std::string> YardTurretsPoolLines() {
  return {"ArtilleryGuy.zip", "SentryDrone.zip", "Turret.zip", "gmActorArtilleryGuy", "gmActorSentryDrone",
          "gmActorTurretManned"};
}

inline std::vector<std::string> JoinedLines(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The wall pen's models and pools taken out of a yard disc copy's animation data.
inline std::string YardWallPenPoolLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(
      folder, JoinedLines(JoinedLines(YardGuerrillaPoolLines(), YardJetBikePoolLines()), YardTurretsPoolLines()),
      "the wall pen's models and pools");
}

// The wall pen's models and pools but the guerrilla's taken out of a yard disc copy's animation data.
inline std::string YardWallPenPoolsButTheGuerrillasLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(folder, JoinedLines(YardJetBikePoolLines(), YardTurretsPoolLines()),
                                    "the jet bike's, the turrets' and the drone's models and pools");
}

// The wall pen's models and pools but the jet bike's taken out of a yard disc copy's animation data.
inline std::string YardWallPenPoolsButTheJetBikeLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(folder, JoinedLines(YardGuerrillaPoolLines(), YardTurretsPoolLines()),
                                    "the guerrilla's, the turrets' and the drone's models and pools");
}

// The change that keeps a copy's jet bikes awake across the yard: their kind's suspension range 400, not 30.
inline tsDiscChange YardJetBikesAwakeChange() {
  return {"creature.tmd",
          "\"SuspensionRange\" 30 \"Radius Range(0.000000,500.000000)\"\n\t\tFloat \"False\" \"ApproxHeight\" 1.2",
          "\"SuspensionRange\" 400 \"Radius Range(0.000000,500.000000)\"\n\t\tFloat \"False\" \"ApproxHeight\" 1.2"};
}

// A jet bike's report of its place and its seated riders ("gmActorJetBike: <id> at (x, y, z) heading h bank b
// riders <seat 0> <seat 1>", -1 for an empty seat), read from `line`: false when the line is not bike `id`'s report.
struct JetBikeReport {
  float x = 0.0f, y = 0.0f;
  int seat0 = 0, seat1 = 0;
};
inline bool ReadJetBikeReport(const std::string& line, int id, JetBikeReport& r) {
  const std::string head = "gmActorJetBike: " + std::to_string(id) + " at (";
  if (line.rfind(head, 0) != 0) return false;
  float z = 0.0f, heading = 0.0f, bank = 0.0f;
  return std::sscanf(line.c_str() + head.size(), "%f, %f, %f) heading %f bank %f riders %d %d", &r.x, &r.y, &z,
                     &heading, &bank, &r.seat0, &r.seat1) == 7;
}

// The wall pen's creatures, by part: the guerrillas; the jet bike and its two riders; the turret, its gunner, the
// artillery soldier, the drone and its generator of two.
inline std::vector<int> YardWallPenGuerrillaIds() { return {1900, 1901}; }
inline std::vector<int> YardWallPenJetBikeIds() { return {1950, 1951, 1952}; }
inline std::vector<int> YardWallPenTurretsIds() { return {2000, 2001, 2010, 2020, 2030, 2031, 2032}; }

// The changes that leave every pen but the wall pen out of a copy: the other pens' records (the hill's spider tank's
// to the wall pen's opening line). Their dictionary entries stay: the level reads the file dictionary only to read
// the records.
inline std::vector<tsDiscChange> YardOtherPensLeftOutChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  const std::size_t start = text.find("\t~CreatureSpiderTank\n\t{\n\t\tObjectId:       1410\n");
  const std::size_t end = text.find(kYardWallPenRecordsLine);
  if (start == std::string::npos || end == std::string::npos || end < start) return {{file, "(the other pens' block)", ""}};
  return {{file, text.substr(start, end - start), ""}};
}

// Copies the built disc to `folder` so that it starts in the yard, and makes `changes` besides; "" when done,
// else what went wrong. ts::GameOnDiscCopyCommand runs the game on it. Without `withPens` the copy leaves the
// pens out (YardPensLeftOutChanges, before `changes`, and YardDropShipPoolLeftOut); without `withWallPen` it
// leaves the wall pen out as well (YardWallPenLeftOutChanges, YardWallPenPoolLeftOut). With `withWallPen` and
// without `withPens` the wall pen is the copy's only pen (YardOtherPensLeftOutChanges).
inline std::string YardDiscCopy(const tsTempDataRoot& folder, const std::vector<tsDiscChange>& changes = {},
                                bool withPens = false, bool withWallPen = false) {
  std::vector<tsDiscChange> all = {YardLevelChange(), YardBoxesGuardLeftOutChange()};
  std::vector<tsDiscChange> out;
  if (!withPens)
    out = withWallPen ? YardOtherPensLeftOutChanges() : YardPensLeftOutChanges();
  else if (!withWallPen)
    out = YardWallPenLeftOutChanges();
  all.insert(all.end(), out.begin(), out.end());
  all.insert(all.end(), changes.begin(), changes.end());
  std::string copied = tsCopyDiscWithChanges(BuiltDisc(), folder.Folder(), all);
  if (copied.empty() && !withPens) copied = YardDropShipPoolLeftOut(folder);
  if (copied.empty() && !withWallPen) copied = YardWallPenPoolLeftOut(folder);
  return copied;
}

// The command that runs the game headless in `folder` on a copy of the built disc made there that starts in the
// yard with its pens but the wall pen (YardDiscCopy), read from the host's files; the run's own arguments follow:
// for the runs made on the yard's image before it held that pen. A copy that cannot be made gives a command that
// fails, saying why.
inline std::string YardCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  std::string copied = YardDiscCopy(folder, {}, true);
  if (!copied.empty()) {
    for (char& c : copied) c = c == '\'' ? '"' : c;
    return "echo 'no yard copy: " + copied + "'; false";
  }
  return GameOnDiscCopyCommand(folder) + " " + arguments + " 2>&1";
}

// The command that runs the game headless in `folder` on a copy of the built disc made there that starts in the
// yard without its pens (YardDiscCopy), read from the host's files; the run's own arguments follow. For the runs
// of the row and the pickups that were made on the yard's image before it held the pens: the image with them
// plays those runs differently. A copy that cannot be made gives a command that fails, saying why.
inline std::string YardCopyCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  std::string copied = YardDiscCopy(folder);
  if (!copied.empty()) {
    for (char& c : copied) c = c == '\'' ? '"' : c;
    return "echo 'no yard copy: " + copied + "'; false";
  }
  return GameOnDiscCopyCommand(folder) + " " + arguments + " 2>&1";
}

// The same with its soldiers at peace (YardGruntsAtPeaceChanges).
inline std::string YardAtPeaceDiscCopy(const tsTempDataRoot& folder, const std::vector<tsDiscChange>& changes = {}) {
  std::vector<tsDiscChange> all = YardGruntsAtPeaceChanges();
  all.insert(all.end(), changes.begin(), changes.end());
  return YardDiscCopy(folder, all);
}

// Changes joined, in order.
inline std::vector<tsDiscChange> JoinedChanges(std::vector<tsDiscChange> first, const std::vector<tsDiscChange>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

inline std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first of `lines` from `from` on that starts with `head`; lines.size() when none does.
inline std::size_t FindLine(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return i;
  return lines.size();
}

// A pixel's colour without alpha in the folder's "screenshot-REFRESH.png"; 0xFF000000 when it cannot be read.
inline std::uint32_t ScreenshotRgb(const tsTempDataRoot& folder, int refresh, int x, int y) {
  tlImage image;
  if (!tlReadPng(folder.Folder() + "/screenshot-" + std::to_string(refresh) + ".png", image) || x >= image.width ||
      y >= image.height)
    return 0xFF000000u;
  return image.At(x, y) & 0xFFFFFFu;
}

// The same for the picture of game frame `frame` ("--game-screenshot", counted from the game's first refresh).
inline std::uint32_t GameScreenshotRgb(const tsTempDataRoot& folder, int frame, int x, int y) {
  tlImage image;
  if (!tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", image) || x >= image.width ||
      y >= image.height)
    return 0xFF000000u;
  return image.At(x, y) & 0xFFFFFFu;
}

// A colour expected at a pixel of the picture `shot` ("--game-screenshot SHOT") of a run.
struct GamePicturePixel {
  const char* what;
  int shot, x, y;
  std::uint32_t rgb;
};

// The run's arguments that take those pictures, each once.
inline std::string GameScreenshotArguments(const std::vector<GamePicturePixel>& pixels) {
  std::string arguments;
  std::vector<int> shots;
  for (const GamePicturePixel& p : pixels) {
    bool taken = false;
    for (int shot : shots) taken = taken || shot == p.shot;
    if (taken) continue;
    shots.push_back(p.shot);
    arguments += " --game-screenshot " + std::to_string(p.shot);
  }
  return arguments;
}

// Each pixel's colour in the folder's pictures.
inline void ExpectGamePicturePixels(const tsTempDataRoot& folder, const std::vector<GamePicturePixel>& pixels) {
  for (const GamePicturePixel& p : pixels)
    EXPECT_EQ(GameScreenshotRgb(folder, p.shot, p.x, p.y), p.rgb)
        << p.what << " at (" << p.x << ", " << p.y << ") of picture " << p.shot;
}

// Two runs of `frames` frames on copies of the yard made with `changes`, each in its folder of `runs`, playing
// the pad script `script` and taking the pictures of `pixels`: what each printed, in `outputs`. Both must end
// with status 0, print one hash line a frame, and draw alike. `prepare`, when given, finishes each copy (""
// when done, else what went wrong). `withPens` and `withWallPen` are YardDiscCopy's.
inline void TwoYardRuns(tsTempDataRoot (&runs)[2], const std::string& script, int frames,
                        const std::vector<GamePicturePixel>& pixels, std::vector<std::string>& outputs,
                        const std::vector<tsDiscChange>& changes,
                        std::string (*prepare)(const tsTempDataRoot&) = nullptr, bool withPens = false,
                        bool withWallPen = false) {
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : runs) {
    ASSERT_EQ(YardDiscCopy(folder, changes, withPens, withWallPen), "");
    if (prepare != nullptr) {
      ASSERT_EQ(prepare(folder), "");
    }
    folder.Write("run.pad", script);
    commands.push_back(GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(frames) +
                       " --frame-hash --pad-script run.pad" + GameScreenshotArguments(pixels) + " 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

// The same on copies of the yard whose soldiers are at peace (YardGruntsAtPeaceChanges); `changes` are made to both
// copies besides. With `withPens` the copies keep the pens, their soldiers at peace too, but the soldiers `leftOut`
// (whose records the copy leaves out); `prepare` finishes each copy.
inline void TwoYardRunsAtPeace(tsTempDataRoot (&runs)[2], const std::string& script, int frames,
                               const std::vector<GamePicturePixel>& pixels, std::vector<std::string>& outputs,
                               const std::vector<tsDiscChange>& changes = {}, bool withPens = false,
                               const std::vector<int>& leftOut = {},
                               std::string (*prepare)(const tsTempDataRoot&) = nullptr) {
  std::vector<tsDiscChange> peace = YardGruntsAtPeaceChanges();
  if (withPens) peace = JoinedChanges(peace, YardPenSoldiersAtPeaceChanges(leftOut));
  TwoYardRuns(runs, script, frames, pixels, outputs, JoinedChanges(peace, changes), prepare, withPens);
}

// The changes that leave the records of the creatures `ids` out of the yard's creature file (each a
// "~Creature..." record with that object id); an id without a record gives a change that cannot be made.
inline std::vector<tsDiscChange> YardCreaturesLeftOutChanges(const std::vector<int>& ids) {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::string text = YardCreatureText();
  std::vector<tsDiscChange> changes;
  for (int id : ids) {
    char head[64];
    std::snprintf(head, sizeof head, "\t{\n\t\tObjectId:       %d\n", id);
    std::size_t at = text.find(head);
    const std::size_t start = at == std::string::npos ? at : text.rfind("\t~Creature", at);
    const std::size_t end = at == std::string::npos ? at : text.find("\n\t}\n", at);
    if (start == std::string::npos || end == std::string::npos) {
      changes.push_back({file, "(the record of creature " + std::to_string(id) + ")", ""});
      continue;
    }
    changes.push_back({file, text.substr(start, end + 4 - start), ""});
  }
  return changes;
}

// The records of the north-west pen's sergeant, his four soldiers, his generator and its two soldiers, and the
// condition trigger on his squad with its spawner and that spawner's two soldiers: for the runs made on the yard
// before that pen, whose fights they would move by drawing from the creatures' shared random numbers (or by
// coming to them).
inline std::vector<int> YardSargePenIds() {
  return {1750, 1751, 1752, 1753, 1754, 1760, 1761, 1762, 1770, 1771, 1772, 1773};
}

// The records of the north-west pen's shield-arm soldier, jet laser and sniper and of the generator that lets
// them out (their command nodes stay: nothing walks them without their creatures).
inline std::vector<int> YardFlyersPenIds() {
  return {1800, 1810, 1815, 1816, 1820, 1830};
}

// Ids joined.
inline std::vector<int> JoinedIds(std::vector<int> first, const std::vector<int>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The creatures a run of the wall pen's guerrillas leaves out: the row of soldiers (10 to 12), the grenade
// soldier (20), and the wall pen's jet bike, turrets, artillery soldier and drone with theirs.
inline std::vector<int> YardAllButTheWallPenGuerrillasIds() {
  return JoinedIds(JoinedIds({10, 11, 12, 20}, YardWallPenJetBikeIds()), YardWallPenTurretsIds());
}

// The sergeant's and the flyers' creatures of the north-west pen.
inline std::vector<int> YardNorthWestPenIds() {
  return JoinedIds(YardSargePenIds(), YardFlyersPenIds());
}

// The changes of the north-west sergeant's pen's runs on a copy with the pens: the robot arriving before the
// sergeant (YardGateBeforeTheSargeChange), the row, the grenade soldier, the flyers and the heavy soldiers left out
// (with YardHeavyPoolLeftOut, their model and pool too), and the creatures `alsoLeftOut`.
inline std::vector<tsDiscChange> YardSargePenRunChanges(const std::vector<int>& alsoLeftOut = {}) {
  std::vector<tsDiscChange> changes = {YardGateBeforeTheSargeChange()};
  changes = JoinedChanges(
      changes, YardCreaturesLeftOutChanges(JoinedIds(JoinedIds({10, 11, 12, 20}, YardFlyersPenIds()), alsoLeftOut)));
  return JoinedChanges(changes, YardHeavyPenLeftOutChanges());
}

// The changes that leave the whole north-west pen out of a copy with the pens: those creatures' records and the
// heavy soldiers' block and dictionary entry (with YardHeavyPoolLeftOut, their model and pool too).
inline std::vector<tsDiscChange> YardNorthWestPenLeftOutChanges() {
  return JoinedChanges(YardCreaturesLeftOutChanges(YardNorthWestPenIds()), YardHeavyPenLeftOutChanges());
}

// The north-west pen's flyers alone, met from the start turned towards them (the gate facing 145): the copy leaves
// out the light soldiers 10, 11, 12 and 20, the sergeant's creatures and the heavy soldiers' block (with
// YardHeavyPoolLeftOut, their model and pool too).
inline std::vector<tsDiscChange> YardFlyersPenAloneChanges() {
  std::vector<tsDiscChange> changes = {YardGateFacingChange(145.0f)};
  changes = JoinedChanges(changes, YardCreaturesLeftOutChanges(JoinedIds({10, 11, 12, 20}, YardSargePenIds())));
  return JoinedChanges(changes, YardHeavyPenLeftOutChanges());
}

// The north-west pen's jet laser squad (1810 leading 1815 and 1816) alone, met as the flyers are
// (YardFlyersPenAloneChanges): the pen's shield-arm soldier and sniper are left out too, and the pen's generator
// lets out the squad alone. With YardJetLaserSquadPoolsLeftOut its pool's memory holds all three at once.
inline std::vector<tsDiscChange> YardJetLaserSquadAloneChanges() {
  std::vector<tsDiscChange> changes = JoinedChanges(YardFlyersPenAloneChanges(), YardCreaturesLeftOutChanges({1800, 1820}));
  changes.push_back({"Levels/Yard/creature.tdb", "\t\tNotDefault 5 1800 1810 1815 1816 1820\n", "\t\tNotDefault 3 1810 1815 1816\n"});
  return changes;
}

// The north-west pen's sniper (1820) alone on its snipe node atop the tower (-40, 28, 8.5), the robot arriving 97
// from it at (50, -8), facing it: beyond the 90 within which the sniper takes off to relocate, within its rifle's
// reach and the robot's. The copy leaves out what the flyers' pen copy does (YardFlyersPenAloneChanges) and the
// pen's generator (1830) and other creatures, makes the sniper at the level's start and raises its kind's
// "SuspensionRange" to 150, so that it stays awake so far off. With `senseless` its kind neither sees, hears nor
// senses the robot ("VisibleRange", "HearingRange" and "AwarenessRange" 0): hit, it knows where the robot is but
// never sights it, so it waits on its perch without firing. With YardJetLaserSquadPoolsLeftOut.
inline std::vector<tsDiscChange> YardSniperAloneChanges(bool senseless = false) {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = {{file, "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n",
                                        "\t\tNotDefault 62.9987 -13.1995 0\n\t\tNotDefault 0.189108 0 0 0.981956\n"}};
  changes = JoinedChanges(changes, YardCreaturesLeftOutChanges(JoinedIds(JoinedIds({10, 11, 12, 20}, YardSargePenIds()),
                                                                         {1800, 1810, 1815, 1816, 1830})));
  changes = JoinedChanges(changes, YardHeavyPenLeftOutChanges());
  const std::string sniper = "\t\tObjectId:       1820\n\t\tNotDefault -40 28 8.5\n\t\tNotDefault 0.9336 0 0 -0.3584\n";
  changes.push_back({file, sniper + "\t\tNotDefault false\n", sniper + "\t\tNotDefault true\n"});
  const std::string kind = "\t~CreatureJetSniper\n\t{\n\t\tInteger \"False\" \"Health\" 80 \"Slider(0.000000,1000.000000)\"\n"
                           "\t\tFloat \"False\" \"SuspensionRange\" ";
  changes.push_back({"creature.tmd", kind + "60 ", kind + "150 "});
  if (senseless) {
    const std::string range = " \"Range(0.000000,500.000000)\"\n";
    const std::string angle = "\t\tInteger \"False\" \"VisibleAngle\" 60 \"Range(0.000000,360.000000)\"\n";
    const std::string combat = "\t\tInteger \"False\" \"CombatRange\" 200" + range;
    changes.push_back({"creature.tmd",
                       "\t\tInteger \"False\" \"VisibleRange\" 250" + range + angle + "\t\tInteger \"False\" \"HearingRange\" 90" +
                           range + combat + "\t\tFloat \"False\" \"AwarenessRange\" 40" + range,
                       "\t\tInteger \"False\" \"VisibleRange\" 0" + range + angle + "\t\tInteger \"False\" \"HearingRange\" 0" +
                           range + combat + "\t\tFloat \"False\" \"AwarenessRange\" 0" + range});
  }
  return changes;
}

// The models and pools of the north-west pen's creatures that YardJetLaserSquadAloneChanges leaves out (the heavy
// soldiers, the shield-arm soldier, the sergeant) taken out of a yard disc copy's animation data.
inline std::string YardJetLaserSquadPoolsLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(folder,
                                    {"HeavyGrunt.zip", "ShieldArm.zip", "Sarge.zip", "gmActorHeavyGrunt",
                                     "gmActorShieldArm", "gmActorSarge"},
                                    "the north-west pen's other models and pools");
}

// The command that runs the game headless in `folder` on a copy of the built disc that starts in the yard with its
// pens but without the north-west one (YardNorthWestPenLeftOutChanges, YardHeavyPoolLeftOut), `changes` made
// besides: for the runs made on the yard's image before it held that pen. A copy that cannot be made gives a
// command that fails, saying why.
inline std::string YardWithoutNorthWestPenCommand(const tsTempDataRoot& folder, const std::string& arguments,
                                                  const std::vector<tsDiscChange>& changes = {}) {
  std::string copied = YardDiscCopy(folder, JoinedChanges(YardNorthWestPenLeftOutChanges(), changes), true);
  if (copied.empty()) copied = YardHeavyPoolLeftOut(folder);
  if (!copied.empty()) {
    for (char& c : copied) c = c == '\'' ? '"' : c;
    return "echo 'no yard copy: " + copied + "'; false";
  }
  return GameOnDiscCopyCommand(folder) + " " + arguments + " 2>&1";
}

// The wall pen's guerrillas' and jet bike's models and pools out of the copy's animation data ("" when done).
inline std::string YardGuerrillaAndJetBikePoolsLeftOut(const tsTempDataRoot& folder) {
  return YardAnimConfigLinesLeftOut(folder, JoinedLines(YardGuerrillaPoolLines(), YardJetBikePoolLines()),
                                    "the guerrilla's and the jet bike's models and pools");
}

// With ROBOTS_KEEP_RUN naming a folder, the run's output and pictures are copied there to be looked at.
inline void KeepYardRun(const tsTempDataRoot& run, const std::string& output) {
  const char* keep = std::getenv("ROBOTS_KEEP_RUN");
  if (keep == nullptr || *keep == '\0') return;
  std::filesystem::create_directories(keep);
  std::ofstream(std::filesystem::path(keep) / "output.txt") << output;
  for (const auto& entry : std::filesystem::directory_iterator(run.Folder()))
    if (entry.path().extension() == ".png")
      std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
}

}  // namespace ts
