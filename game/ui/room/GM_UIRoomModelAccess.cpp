/*
 * Finds nodes and animation controllers in the front end's models and applies the render settings
 * the room effects share. Model look-ups go through s_hooks, so this code does not call the model
 * handler directly; with a hook unset, a look-up gives null and a texture call does nothing. Room
 * nodes are searched by exact name in the world model, and a failed search either returns null or
 * stops the program with a message. The blend and depth-write helpers work by nesting visitors.
 */
#include "game/ui/room/GM_UIRoomModelAccess.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/render/textures/GM_TextureRenderSurface.h"
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/room/GM_Visitor_ApplyRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

#include <cstring>

gmUIRoomModelAccess::Hooks gmUIRoomModelAccess::s_hooks;

namespace gmUIRoomModelAccessImpl {

// Case counts: the option screens' names mix "A_Ping_L_01" and "A_PING_L_02", and each has to
// match the model's own spelling.
bool ExactName(const qorString& nodeName, const char* name) {
  return std::strcmp(nodeName.c_str(), name) == 0;
}

}  // namespace gmUIRoomModelAccessImpl

std::string gmUIRoomModelAccess::GetWorldName() {
  if (gmUIPreGame* preGame = gmUIPreGame::GetInstance()) {
    std::string name = preGame->GetWorldName();
    if (!name.empty()) return name;
  }
  return gmUIPreGame::c_worldName;
}

gxSceneNode* gmUIRoomModelAccess::GetDisplayModel(const std::string& modelName) {
  return s_hooks.getDisplayModel != nullptr ? s_hooks.getDisplayModel(modelName) : nullptr;
}

anAnimationController* gmUIRoomModelAccess::GetModelAnimController(const std::string& modelName,
                                                                   const std::string& animName) {
  return s_hooks.getModelAnimController != nullptr ? s_hooks.getModelAnimController(modelName, animName) : nullptr;
}

void gmUIRoomModelAccess::ApplyTextureToMeshSurface(const std::string& modelName, gxTexture* texture,
                                                    const std::string& nodeName) {
  if (s_hooks.applyTextureToMeshSurface != nullptr) s_hooks.applyTextureToMeshSurface(modelName, texture, nodeName);
}

// Searches the tree afresh on every call, so code that runs each frame should keep the pointer, as
// the effects do in StartUp.
gxSceneNode* gmUIRoomModelAccess::FindRoomNode(const std::string& name) {
  using namespace gmUIRoomModelAccessImpl;
  gxSceneNode* world = GetDisplayModel(GetWorldName());
  return world != nullptr ? world->FindNode(name.c_str(), &ExactName) : nullptr;
}

gxSceneNode* gmUIRoomModelAccess::RequireRoomNode(const std::string& name, const char* user) {
  const std::string world = GetWorldName();
  gxSceneNode* model = GetDisplayModel(world);
  if (model == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "%s: the UI model \"%s\" is missing (looking for the node \"%s\")\n", user, world.c_str(), name.c_str()));
    // The message is written first because this call takes none. It must not return, or the null
    // model would be dereferenced below.
    qorFatalErrorMinimal();
  }
  return RequireNodeBelow(*model, name, world, user);
}

gxSceneNode* gmUIRoomModelAccess::RequireNodeBelow(gxSceneNode& root, const std::string& name,
                                                   const std::string& modelName, const char* user) {
  using namespace gmUIRoomModelAccessImpl;
  gxSceneNode* node = root.FindNode(name.c_str(), &ExactName);
  if (node == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: the UI model \"%s\" has no node \"%s\"\n", user,
                                                                modelName.c_str(), name.c_str()));
    qorFatalErrorMinimal();
  }
  return node;
}

gxTexture* gmUIRoomModelAccess::GetScreenTexture() {
  gmUIPreGame* preGame = gmUIPreGame::GetInstance();
  gmTextureRenderSurface* surface = preGame != nullptr ? preGame->GetScreenTextureSurface() : nullptr;
  return surface != nullptr ? surface->GetTexture() : nullptr;
}

// Without a screen texture the surface keeps what it has and nothing is retried, so the front
// end's texture surface has to exist before this is called.
void gmUIRoomModelAccess::ApplyScreenTexture(const std::string& nodeName) {
  gxTexture* texture = GetScreenTexture();
  if (texture != nullptr) ApplyTextureToMeshSurface(GetWorldName(), texture, nodeName);
}

// Each visitor wraps the one before it, so the visit runs the other way round: nodes, mesh
// surfaces, elements, surface properties, blend.
void gmUIRoomModelAccess::SetTreePixelBlend(gxSceneNode& node, int pixelBlend) {
  const gxVisitor_ApplyPixelBlend blend(pixelBlend);
  const gxVisitor_ForEachSurfaceProperties properties(blend);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  gxVisitor_ForEachNodeInTree(surfaces).Visit(node);
}

// The same chain without the node step, so child nodes keep their blend.
void gmUIRoomModelAccess::SetOwnPixelBlend(gxSceneNode& node, int pixelBlend) {
  const gxVisitor_ApplyPixelBlend blend(pixelBlend);
  const gxVisitor_ForEachSurfaceProperties properties(blend);
  const gxVisitor_ForEachElement elements(properties);
  gxVisitor_ForEachMeshSurface(elements).Visit(node);
}

void gmUIRoomModelAccess::SetTreeDepthWrite(gxSceneNode& node) {
  const gmUIDepthWriteBehaviour prototype;
  const gmVisitor_ApplyRenderBehaviour apply(&prototype);
  gxVisitor_ForEachNodeInTree(apply).Visit(node);
}

// Blend and depth write go to the whole tree, the display list only to the node itself.
void gmUIRoomModelAccess::SetTransparent(gxSceneNode& node) {
  SetTreePixelBlend(node, c_additiveBlend);
  node.SetDisplayListIndex(c_transparentDisplayList);
  SetTreeDepthWrite(node);
}

// Changes only the visibility bits; the node's other flags are read and written back unchanged.
void gmUIRoomModelAccess::SetShown(gxSceneNode& node, bool shown) {
  const unsigned int flags = node.GetFlags();
  node.SetFlags(shown ? (flags | c_visibleFlags) : (flags & ~c_visibleFlags));
}
