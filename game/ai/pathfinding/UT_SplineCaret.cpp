/*
 * Rewinds a caret; on a path without curves curveIndex becomes -1.
 */
#include "game/ai/pathfinding/UT_SplineCaret.h"

#include "game/ai/pathfinding/UT_SmoothedPath.h"

void utSplineCaret::Reset(const utSmoothedPath& path) {
  curveIndex = path.GetCurveCount() - 1;
  t = 1.0f;
  atEnd = false;
}
