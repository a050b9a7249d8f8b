/*
 * Checks a count just read from a scene block, returning quietly only for a good stream and a
 * number from 0 to the maximum, both included.
 */
#include "game/world/GM_SceneDataCount.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

void gmCheckSceneDataCount(pkSerialiser& s, int count, int maximum, const char* what) {
  if (!s.Good()) gxInternal_SceneDataFault(s, qorFormatString("%s is unreadable", what).c_str());
  if (count < 0 || count > maximum)
    gxInternal_SceneDataFault(s, qorFormatString("%s %d is outside 0 to %d", what, count, maximum).c_str());
}
