// A game's say over mesh elements: whether an element gets state blocks when the optimiser builds them,
// and whether it is drawn. The base agrees to everything.
#pragma once

class gxMeshElement;
class gxMeshSurface;
class gxSceneOptimiserInfo;

class gxMeshElementBehaviour {
 public:
  virtual ~gxMeshElementBehaviour();
  virtual bool Optimise(gxMeshSurface& mesh, gxMeshElement& element, gxSceneOptimiserInfo& info);
  // False stops the drawing of the mesh's remaining elements.
  virtual bool Render(gxMeshSurface& mesh, gxMeshElement& element, int index);
  // A copy for a cloned mesh, or null.
  virtual gxMeshElementBehaviour* Clone() const;

  // Consulted when state blocks are built; null by default and cleared when the graphics system starts.
  static gxMeshElementBehaviour* s_defaultBehaviour;
};
