// The collision materials the launcher impacts are made with, found by name.
#pragma once

class plCollisionMaterial;

namespace gmLauncherMaterials {

// The collision manager's material of the name; null when it is not running or has none.
plCollisionMaterial* Find(const char* name);

}  // namespace gmLauncherMaterials
