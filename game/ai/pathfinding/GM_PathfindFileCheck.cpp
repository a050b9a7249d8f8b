/*
 * Ends the program with the file name and current offset when pathfinder data being read is
 * damaged; when writing, the Check methods pass everything.
 */
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"

#include <string>

void gmPathfindFileCheck::Fail(pkSerialiser& serialiser, const char* check) {
  const qorString name = serialiser.FileName();
  qorFatalBadData(name.empty() ? "<memory>" : name.c_str(), serialiser.Tell(), check);
}

void gmPathfindFileCheck::CheckGood(pkSerialiser& serialiser, const char* what) {
  if (!serialiser.Input() || serialiser.Good()) return;
  const std::string check = std::string("the pathfinder file breaks off in ") + what;
  Fail(serialiser, check.c_str());
}

int gmPathfindFileCheck::CheckCount(pkSerialiser& serialiser, std::int64_t count, const char* what) {
  if (!serialiser.Input()) return static_cast<int>(count);
  // Tested first, so a count left over from a failed read is reported as a broken-off file, not as
  // a bad count.
  CheckGood(serialiser, what);
  if (count < 0) {
    const std::string check = std::string("a negative ") + what;
    Fail(serialiser, check.c_str());
  }
  return static_cast<int>(count);
}

void gmPathfindFileCheck::CheckMore(pkSerialiser& serialiser, const char* what) {
  if (!serialiser.Input()) return;
  CheckGood(serialiser, what);
  // With a count of 5 but 3 values in the block, the call before the fourth read fails.
  if (serialiser.BlockEnded()) {
    const std::string check = std::string("a ") + what + " beyond the end of its block";
    Fail(serialiser, check.c_str());
  }
}
