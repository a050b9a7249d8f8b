// Shorthands that run a visitor on one item, so that a chain of visitors reads as one call.
#pragma once

class gxMeshSurface;
class gxSceneNode;
class gxVisitor_MeshSurface;
class gxVisitor_SceneNode;

class gxVisitorAliases {
 public:
  // The caller passes a node: the pointer is not checked.
  static void ForSceneNode(gxSceneNode* node, const gxVisitor_SceneNode& visitor);
  static void ForSceneNode(gxSceneNode& node, const gxVisitor_SceneNode& visitor);
  static void ForMeshSurface(gxMeshSurface& surface, const gxVisitor_MeshSurface& visitor);
};
