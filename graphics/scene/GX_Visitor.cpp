#include "graphics/scene/GX_Visitor.h"

gxVisitor::~gxVisitor() = default;
gxVisitor_SceneNode::~gxVisitor_SceneNode() = default;
gxVisitor_MeshSurface::~gxVisitor_MeshSurface() = default;
gxVisitor_VertexSet::~gxVisitor_VertexSet() = default;
gxVisitor_Vertex::~gxVisitor_Vertex() = default;
