// Roots of the visitor classes: a visitor is handed one kind of item (a node, a mesh surface, an element, its
// surface properties or geometry set, a vertex set, a vertex, a texture) and changes or inspects it;
// iterating visitors pass items on to an inner visitor, which they do not own.
#pragma once

class mlVector2D;
class mlVector3D;
class gxColor;
class gxGeometrySet;
class gxMeshElement;
class gxMeshSurface;
class gxSceneNode;
class gxSurfaceProperties;
class gxTexture;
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

// The element and the mesh surface holding it.
class gxVisitor_MeshElement : public gxVisitor {
 public:
  ~gxVisitor_MeshElement() override;
  virtual void Visit(gxMeshElement& element, gxMeshSurface& surface) const = 0;
};

class gxVisitor_SurfaceProperties : public gxVisitor {
 public:
  ~gxVisitor_SurfaceProperties() override;
  virtual void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const = 0;
};

class gxVisitor_GeometrySet : public gxVisitor {
 public:
  ~gxVisitor_GeometrySet() override;
  virtual void Visit(gxGeometrySet& geometrySet, gxMeshSurface& surface) const = 0;
};

class gxVisitor_VertexSet : public gxVisitor {
 public:
  ~gxVisitor_VertexSet() override;
  virtual void Visit(gxVertexSet& vertexSet, gxMeshSurface& surface) const = 0;
};

// One vertex's values and its place in the set: vertex i of n has the fraction i / n.
class gxVisitor_Vertex : public gxVisitor {
 public:
  ~gxVisitor_Vertex() override;
  virtual void Visit(mlVector3D& position, mlVector3D& normal, gxColor& colour, mlVector2D& uv,
                     float fraction) const = 0;
};

class gxVisitor_Texture : public gxVisitor {
 public:
  ~gxVisitor_Texture() override;
  virtual void Visit(gxTexture& texture) const = 0;
};
