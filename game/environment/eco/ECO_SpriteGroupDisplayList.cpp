/*
 * Collects sprite groups per vegetation type and draws each list under one load of shader
 * settings. Adding a group flushes its list when that fills up; the flush of all lists draws the
 * rest and returns the shader to its defaults. The type last loaded is remembered so that repeated
 * loads are skipped, which holds only while nothing else changes those settings. The lists do not
 * own their groups, so a group must outlive the flush or clear that empties its list.
 */
#include "game/environment/eco/ECO_SpriteGroupDisplayList.h"

#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_ObjectTypeInfo.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"

#include <functional>

// Only the entries below the type's count are valid; flushing and clearing leave old pointers
// behind.
const ecoSpriteGroup* g_deferredMeshArray[c_ecoDeferredListCount][c_ecoDeferredListSize] = {};
int g_deferredMeshArrayCount[c_ecoDeferredListCount] = {};
// Starting at -2, which is neither a type nor the defaults, makes the first load go through.
int g_spriteGroup_currentObjectType = -2;
float g_ecoSpriteRadiusMax = 512.0f;
const mlVector3D g_defaultSpriteRect[2] = {mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)};
const mlVector3D g_quadOffset[4] = {mlVector3D(0.0f, -1.0f, 2.0f), mlVector3D(0.0f, 1.0f, 2.0f),
                                    mlVector3D(0.0f, -1.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f)};
mlVector3D g_shaderQuadOffset[4] = {mlVector3D(0.0f, -1.0f, 2.0f), mlVector3D(0.0f, 1.0f, 2.0f),
                                    mlVector3D(0.0f, -1.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f)};
int g_ecoSpriteGroupsDrawn = 0;

namespace ecoSpriteGroupDisplayListImpl {

// The shader takes its first corner as the extent to the left of and above the point, the second as the
// extent to the right and below: the first corner goes over negated.
void LoadCorners(const mlVector3D corners[2]) {
  const mlVector3D offsets[2] = {mlVector3D(-corners[0].x, -corners[0].y, corners[0].z), corners[1]};
  gxShader_DualTransformSprite::SetSpriteOffsets(offsets);
}

}  // namespace ecoSpriteGroupDisplayListImpl

// The centre runs from 0 to 1 across the rectangle: 0.5 moves nothing, while a y centre of 1 with
// a y scale of 2 turns -1 and 1 into -4 and 0. Scaling comes after the move, so the centre stays
// on the base.
void ecoSpriteGroupInternal_GetSpriteCorners(const ecoObjectTypeInfo* type, mlVector3D corners[2]) {
  corners[0] = g_defaultSpriteRect[0];
  corners[1] = g_defaultSpriteRect[1];
  if (type == nullptr) return;
  const float cx = type->spriteCentre.x, cy = type->spriteCentre.y;
  const float sx = type->spriteScale.x, sy = type->spriteScale.y;
  // The references matter: a plain list would hold copies and leave the corners unchanged.
  for (mlVector3D& c : {std::ref(corners[0]), std::ref(corners[1])}) {
    c.x = (c.x - (2.0f * cx - 1.0f)) * sx;
    c.y = (c.y - (2.0f * cy - 1.0f)) * sy;
  }
}

void ecoSpriteGroupInternal_SetSpriteShaderOffsets(const ecoObjectTypeInfo* type) {
  mlVector3D corners[2];
  ecoSpriteGroupInternal_GetSpriteCorners(type, corners);
  ecoSpriteGroupDisplayListImpl::LoadCorners(corners);
}

// A changed master scale or radius limit is not picked up while its type stays loaded; another
// type has to be loaded in between.
void ecoSpriteGroupInternal_SetShaders(int type) {
  if (type == g_spriteGroup_currentObjectType) return;
  const ecoCollection* collection = ecoCollection::s_instance;
  if (type >= 0 && type < c_ecoDeferredListCount && collection != nullptr) {
    const ecoObjectTypeInfo& info = collection->GetType(type);
    gxShader_DualTransformSprite::SetSpriteRadius(info.masterScale);
    gxShader_DualTransformSprite::SetSpriteRadiusMax(g_ecoSpriteRadiusMax);
    ecoSpriteGroupInternal_SetSpriteShaderOffsets(&info);
  } else {
    gxShader_DualTransformSprite::SetSpriteRadius(1.0f);
    gxShader_DualTransformSprite::SetSpriteRadiusMax(128.0f);
    ecoSpriteGroupDisplayListImpl::LoadCorners(g_defaultSpriteRect);
  }
  g_spriteGroup_currentObjectType = type;
}

// Flushing as soon as the 200th group is in puts the count back to 0, so the next index is always
// within the array.
void ecoSpriteGroup_AddDeferredMesh(const ecoSpriteGroup* group, int type) {
  if (group == nullptr || type < 0 || type >= c_ecoDeferredListCount) return;
  g_deferredMeshArray[type][g_deferredMeshArrayCount[type]++] = group;
  if (g_deferredMeshArrayCount[type] == c_ecoDeferredListSize) ecoSpriteGroup_FlushDeferredMeshList(type);
}

void ecoSpriteGroup_FlushDeferredMeshList(int type) {
  // An empty list returns before touching the shader.
  if (type < 0 || type >= c_ecoDeferredListCount || g_deferredMeshArrayCount[type] == 0) return;
  ecoSpriteGroupInternal_SetShaders(type);
  for (int i = 0; i < g_deferredMeshArrayCount[type]; ++i) {
    const ecoSpriteGroup* group = g_deferredMeshArray[type][i];
    // Hidden groups take up a place in the list but are neither drawn nor counted.
    if (group->IsHidden()) continue;
    group->DrawSprites();
    ++g_ecoSpriteGroupsDrawn;
  }
  g_deferredMeshArrayCount[type] = 0;
}

void ecoSpriteGroup_FlushAllDeferredMeshLists() {
  for (int type = 0; type < c_ecoDeferredListCount; ++type) ecoSpriteGroup_FlushDeferredMeshList(type);
  // Loading type 0 first guarantees that the remembered type is not -1, so the defaults really are
  // sent again.
  ecoSpriteGroupInternal_SetShaders(0);
  ecoSpriteGroupInternal_SetShaders(-1);
}

// Drops the queued groups undrawn, then forces the defaults in the same two steps.
void ecoSpriteGroup_ClearDeferredMeshList() {
  for (int& count : g_deferredMeshArrayCount) count = 0;
  ecoSpriteGroupInternal_SetShaders(0);
  ecoSpriteGroupInternal_SetShaders(-1);
}
