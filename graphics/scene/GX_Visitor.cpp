/*
 * Defines the visitor roots' destructors, virtual from gxVisitor down, so deleting a derived
 * visitor through a root pointer runs its own destructor too.
 */
#include "graphics/scene/GX_Visitor.h"

gxVisitor::~gxVisitor() = default;
gxVisitor_SceneNode::~gxVisitor_SceneNode() = default;
gxVisitor_MeshSurface::~gxVisitor_MeshSurface() = default;
gxVisitor_MeshElement::~gxVisitor_MeshElement() = default;
gxVisitor_SurfaceProperties::~gxVisitor_SurfaceProperties() = default;
gxVisitor_GeometrySet::~gxVisitor_GeometrySet() = default;
gxVisitor_VertexSet::~gxVisitor_VertexSet() = default;
gxVisitor_Vertex::~gxVisitor_Vertex() = default;
gxVisitor_Texture::~gxVisitor_Texture() = default;
