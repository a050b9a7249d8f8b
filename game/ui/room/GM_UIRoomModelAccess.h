// The front-end room's effect controllers reach the UI models through this one door: the display model of
// a model by name, its animation controllers, and the texture of rendered text put on a mesh surface. The
// owner of the UI models registers the three look-ups when it starts and clears them when it ends; without
// them every model is missing. The door also holds the set-up steps that the controllers share.
#pragma once
#include <string>

class anAnimationController;
class gxSceneNode;
class gxTexture;

class gmUIRoomModelAccess {
 public:
  struct Hooks {
    // The model's display model, null when no model has that name.
    gxSceneNode* (*getDisplayModel)(const std::string& modelName) = nullptr;
    // The model's controller of that animation, null when it has none.
    anAnimationController* (*getModelAnimController)(const std::string& modelName,
                                                     const std::string& animName) = nullptr;
    // Puts `texture` on the model's mesh surfaces named `nodeName`.
    void (*applyTextureToMeshSurface)(const std::string& modelName, gxTexture* texture,
                                      const std::string& nodeName) = nullptr;
  };

  static void SetHooks(const Hooks& hooks) { s_hooks = hooks; }
  static void ClearHooks() { s_hooks = Hooks(); }
  // Some look-up is registered (a room stood in by a test keeps its own over the model handler's).
  static bool HasHooks() { return s_hooks.getDisplayModel != nullptr; }

  // The front end's world model: the running front-end executor's, "RingWorld" without one.
  static std::string GetWorldName();
  static gxSceneNode* GetDisplayModel(const std::string& modelName);
  static anAnimationController* GetModelAnimController(const std::string& modelName, const std::string& animName);
  static void ApplyTextureToMeshSurface(const std::string& modelName, gxTexture* texture, const std::string& nodeName);

  // The node of that exact name in the world's display model; null when either is missing.
  static gxSceneNode* FindRoomNode(const std::string& name);
  // As FindRoomNode, but a node the room must have: its absence stops the program, after a debug line that
  // names the node, the model and `user`.
  static gxSceneNode* RequireRoomNode(const std::string& name, const char* user);
  static gxSceneNode* RequireNodeBelow(gxSceneNode& root, const std::string& name, const std::string& modelName,
                                       const char* user);

  // The texture of the front end's screen-texture surface; null without a running front end.
  static gxTexture* GetScreenTexture();
  // The screen texture on the world's mesh surfaces of that name (nothing without a screen texture).
  static void ApplyScreenTexture(const std::string& nodeName);

  // Pixel blend on every surface of every mesh in the node's tree.
  static void SetTreePixelBlend(gxSceneNode& node, int pixelBlend);
  // Pixel blend on the node's own mesh surface only.
  static void SetOwnPixelBlend(gxSceneNode& node, int pixelBlend);
  // A depth-write behaviour of its own, bound to each node of the tree.
  static void SetTreeDepthWrite(gxSceneNode& node);
  // Additive blend over the tree, display list 3 and depth writes off: the room's glowing pieces.
  static void SetTransparent(gxSceneNode& node);
  // Clears or sets the visible and visible-subtree flags (1 and 2).
  static void SetShown(gxSceneNode& node, bool shown);

  static constexpr int c_additiveBlend = 4;
  static constexpr int c_transparentDisplayList = 3;
  static constexpr unsigned int c_visibleFlags = 0x3;

 private:
  static Hooks s_hooks;
};
