// A queue of scene nodes to draw, filled by culling with each node's model-to-camera matrix and clip flags
// and drawn later in queue order. An optional render behaviour brackets the drawing of the whole list.
#pragma once

class mlMatrix3x4;
class gxDisplayListRenderBehaviour;
class gxSceneNode;

class gxDisplayList {
 public:
  gxDisplayList() = default;
  // Deletes the render behaviour.
  virtual ~gxDisplayList();
  gxDisplayList(const gxDisplayList&) = delete;
  gxDisplayList& operator=(const gxDisplayList&) = delete;

  // Empties the queue, keeping its storage.
  virtual void Clear() = 0;
  virtual void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) = 0;
  virtual void Render() = 0;
  virtual void Reserve(int count) = 0;
  virtual void Release() = 0;
  virtual int GetNodeCount() const = 0;

  gxDisplayListRenderBehaviour* GetRenderBehaviour() const { return m_renderBehaviour; }
  // Deletes the current behaviour and owns the new one (null allowed).
  void SetRenderBehaviour(gxDisplayListRenderBehaviour* behaviour);

  static void CollectPreRenderResourceUsage() {}
  static void CollectPostRenderResourceUsage() {}

 private:
  gxDisplayListRenderBehaviour* m_renderBehaviour = nullptr;
};
