#include "game/world/GM_SceneDataCount.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"

void gmCheckSceneDataCount(pkSerialiser& s, int count, int minimumBytes, const char* what) {
  if (!s.Good() || count < 0) gxInternal_SceneDataFault(s, qorFormatString("%s is unreadable", what).c_str());
  const long size = s.Size();
  if (size < 0) return;
  const long left = size - static_cast<long>(s.Tell());
  if (static_cast<long long>(count) * minimumBytes > left)
    gxInternal_SceneDataFault(
        s, qorFormatString("%s of %d does not fit the %ld bytes left", what, count, left).c_str());
}
