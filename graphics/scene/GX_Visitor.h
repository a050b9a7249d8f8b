// Roots of the visitor classes: a visitor is handed one kind of item (a node, a mesh surface, a vertex
// set, a vertex) and changes or inspects it; iterating visitors pass items on to an inner visitor.
#pragma once

class mlVector2D;
class mlVector3D;
class gxColor;
class gxMeshSurface;
class gxSceneNode;
class gxVertexSet;

class gxVisitor {
 public:
  virtual ~gxVisitor();
};

class gxVisitor_SceneNode : public gxVisitor {
 public:
  ~gxVisitor_SceneNode() override;
  virtual void Visit(gxSceneNode& node) const = 0;
};

class gxVisitor_MeshSurface : public gxVisitor {
 public:
  ~gxVisitor_MeshSurface() override;
  virtual void Visit(gxMeshSurface& surface) const = 0;
};

class gxVisitor_VertexSet : public gxVisitor {
 public:
  ~gxVisitor_VertexSet() override;
  virtual void Visit(gxVertexSet& vertexSet, gxMeshSurface& surface) const = 0;
};

class gxVisitor_Vertex : public gxVisitor {
 public:
  ~gxVisitor_Vertex() override;
  virtual void Visit(mlVector3D& position, mlVector3D& normal, gxColor& colour, mlVector2D& uv,
                     float fraction) const = 0;
};
