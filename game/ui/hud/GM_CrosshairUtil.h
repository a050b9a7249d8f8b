// What the two kinds of crosshair share: the draw and selection flags on their meshes, the camera scripts
// that hide every crosshair, and the preparation of a crosshair mesh taken from its loaded model.
#pragma once

class gxMeshSurface;
class gxSceneNode;
struct gxColor;

class gmCrosshairUtil {
 public:
  // Scene-node flags: 0x1 lets a mesh be drawn, 0x2 marks a prediction mesh as chosen for a slot.
  static constexpr unsigned int c_flagDrawn = 0x1;
  static constexpr unsigned int c_flagSelected = 0x2;
  static constexpr int c_displayList = 27;

  // Sets or clears `flag` of the node; nothing for null.
  static void SetFlag(gxSceneNode* node, unsigned int flag, bool on);
  // The camera scripts under which no crosshair shows (types 0, 1 and 21).
  static bool HidesCrosshairs(int cameraScriptType);
  // A mesh of a loaded crosshair model made ready to draw: display list 27, and the textures of its
  // elements in the scene-tree manager's texture group of `nodeType` (nothing where there is no manager or
  // the group is resolved already).
  static void PrepareMesh(gxMeshSurface* mesh, int nodeType);
  // Each element draws through the effects' shader block "ShaderConstantMaterial" (nothing without a
  // shader manager).
  static void UseConstantMaterialShader(gxMeshSurface* mesh);
  // The colour through the first element: its active render-state block's diffuse colour and opacity, or
  // its material's colour where it has no block.
  static void Colour(gxMeshSurface* mesh, const gxColor& colour);
};
