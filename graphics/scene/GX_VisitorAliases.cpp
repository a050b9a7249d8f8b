/*
 * Forwards each item straight to the visitor's Visit before returning, so a temporary visitor
 * built in the call expression is enough.
 */
#include "graphics/scene/GX_VisitorAliases.h"

#include "graphics/scene/GX_Visitor.h"

void gxVisitorAliases::ForSceneNode(gxSceneNode* node, const gxVisitor_SceneNode& visitor) {
  visitor.Visit(*node);
}

void gxVisitorAliases::ForSceneNode(gxSceneNode& node, const gxVisitor_SceneNode& visitor) {
  visitor.Visit(node);
}

void gxVisitorAliases::ForMeshSurface(gxMeshSurface& surface, const gxVisitor_MeshSurface& visitor) {
  visitor.Visit(surface);
}
