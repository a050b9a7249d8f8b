// How the forest's sprites reach the screen. The quadtree's cull queues each visible sprite group on the list
// of its vegetation type; a list is drawn at once with its type's sprite settings loaded into the sprite
// shader, so those settings change once per list, not once per group. A full list (200 groups) is drawn
// straight away and filling goes on.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class ecoObjectTypeInfo;
class ecoSpriteGroup;

constexpr int c_ecoDeferredListCount = 10;
constexpr int c_ecoDeferredListSize = 200;

extern const ecoSpriteGroup* g_deferredMeshArray[c_ecoDeferredListCount][c_ecoDeferredListSize];
extern int g_deferredMeshArrayCount[c_ecoDeferredListCount];
// The type whose settings the sprite shader holds: -2 none yet, -1 the shader's defaults.
extern int g_spriteGroup_currentObjectType;
extern float g_ecoSpriteRadiusMax;
extern const mlVector3D g_defaultSpriteRect[2];
// A quad 2 wide and 2 high standing on its base line in the plane x = 0, and the same turned each frame by
// the camera's heading.
extern const mlVector3D g_quadOffset[4];
extern mlVector3D g_shaderQuadOffset[4];
// Groups drawn since the counter was last cleared (statistics).
extern int g_ecoSpriteGroupsDrawn;

void ecoSpriteGroup_AddDeferredMesh(const ecoSpriteGroup* group, int type);
void ecoSpriteGroup_FlushDeferredMeshList(int type);
void ecoSpriteGroup_FlushAllDeferredMeshLists();
void ecoSpriteGroup_ClearDeferredMeshList();

// The sprite corners of a type (null: the default rectangle): from (-1, -1) and (1, 1), moved so that the
// type's sprite centre sits on the tree's base and scaled by its sprite scale.
void ecoSpriteGroupInternal_GetSpriteCorners(const ecoObjectTypeInfo* type, mlVector3D corners[2]);
void ecoSpriteGroupInternal_SetSpriteShaderOffsets(const ecoObjectTypeInfo* type);
// Loads type 0 to 9's sprite settings (radius = master scale), or the shader's defaults for -1; nothing
// when the type's settings are loaded already.
void ecoSpriteGroupInternal_SetShaders(int type);
