// What the tests of the carriers (the drop ship, the iceberg) share for their levels: the command node's type
// with every hint a route uses (drop 4, end 5, respawn 15, towards the player 16), and a link array's text.
// Header-only.
#pragma once
#include "tests/game/actors/TS_ActorsData.h"

#include <string>
#include <vector>

namespace tsCarrierLevel {

inline std::string CommandNodeType() {
  return tsActors::Type("CommandNode",
                        "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                        "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                        "\t\tEnum \"False\" \"Hint\" \"H0\" "
                        "\"[H0,H1,H2,H3,H4,H5,H6,H7,H8,H9,H10,H11,H12,H13,H14,H15,H16]\"\n"
                        "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                        "\t\tBool \"False\" \"ReservedForBunker\" false \"\"\n");
}

// "count id id ...".
inline std::string IdList(const std::vector<int>& ids) {
  std::string text = std::to_string(ids.size());
  for (int id : ids) text += " " + std::to_string(id);
  return text;
}

}  // namespace tsCarrierLevel
