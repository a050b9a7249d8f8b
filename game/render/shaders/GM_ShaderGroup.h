// The game's shader groups: each a set of VU1 shaders the device loads together, with named blocks inside.
#pragma once

enum gmShaderGroup : int {
  gmShaderGroup_Undefined = 0,
  gmShaderGroup_Creatures_Opaque0 = 1,
  gmShaderGroup_Creatures_Opaque1 = 2,
  gmShaderGroup_Creatures_Translucent0 = 3,
  gmShaderGroup_Creatures_Translucent1 = 4,
  gmShaderGroup_StaticScene = 5,
  gmShaderGroup_Effects = 6,
  gmShaderGroup_WorldEffects = 7,
  gmShaderGroup_ScreenEffects = 8,
  gmShaderGroup_Ecosystem = 9,
  gmShaderGroup_EcosystemGrass = 10,
  gmShaderGroup_EcoGlobe = 11,
  gmShaderGroup_UI = 12,
  gmShaderGroup_Count = 13,
};

// The group's name ("StaticScene"); a value outside 0 to 12 is fatal.
const char* gmShaderGroupName(gmShaderGroup group);
// Stops the program when `group` is no shader group, naming `operation`.
void gmCheckShaderGroup(gmShaderGroup group, const char* operation);

// The block handle that stands for the loaded group's default block of the geometry's vertex format.
inline constexpr unsigned int gmDefaultShaderBlock = 0x80000001u;
