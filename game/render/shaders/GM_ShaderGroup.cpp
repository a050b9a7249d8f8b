/*
 * Turns a shader group number into its name and stops the program when the number is out of range.
 */
#include "game/render/shaders/GM_ShaderGroup.h"

#include "game/render/GM_RenderFatal.h"

namespace gmShaderGroupImpl {

// The order must follow gmShaderGroup: entry 5 is "StaticScene". A name left out would leave a
// null at the end, not a compile error.
const char* const kNames[gmShaderGroup_Count] = {
    "Undefined",    "Creatures_Opaque0", "Creatures_Opaque1", "Creatures_Translucent0", "Creatures_Translucent1",
    "StaticScene",  "Effects",           "WorldEffects",      "ScreenEffects",          "Ecosystem",
    "EcosystemGrass", "EcoGlobe",        "UI",
};

}  // namespace gmShaderGroupImpl

using namespace gmShaderGroupImpl;

void gmCheckShaderGroup(gmShaderGroup group, const char* operation) {
  if (group < 0 || group >= gmShaderGroup_Count) {
    gmRenderFatal("%s: shader group %d is not one of the 13 groups", operation, static_cast<int>(group));
  }
}

const char* gmShaderGroupName(gmShaderGroup group) {
  gmCheckShaderGroup(group, "gmShaderGroupName");
  return kNames[group];
}
