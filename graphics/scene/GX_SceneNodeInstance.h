// A scene node that stands for a shared prototype: culled visible, it culls the prototype's subtree under
// its own transform, so every instance draws the one copy of the geometry. Class name "Instance".
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_SceneNode.h"

class gxSceneNodePrototype;

class gxSceneNodeInstance : public gxSceneNode {
 public:
  static constexpr int kInstanceVersion = 1;

  gxSceneNodeInstance() = default;
  // Drops its reference to the prototype (destroying it at 0).
  ~gxSceneNodeInstance() override;

  gxSceneNodePrototype* GetPrototype() const { return m_prototype; }
  const qorString& GetPrototypeName() const { return m_prototypeName; }

  // The cull notify around the node's culling.
  void Cull() override;
  // Never pushes its transform into the shared prototype; with tree bounds, takes the prototype's volume.
  void Optimise(gxSceneOptimiserInfo& info) override;
  // "Version", "Prototype" and the name, then the node data. Reading finds the prototype under the scene
  // file's directory and the name, loading it when the archive has none; no prototype is fatal.
  void SerialiseData(pkSerialiser& s) override;
  // The same prototype, one more reference.
  void CloneData(gxSceneNode& target) const override;

  void LinkMe() {}

 private:
  // Holds one reference to `prototype` and culls it in place of the node.
  void TakePrototype(gxSceneNodePrototype* prototype);

  gxSceneNodePrototype* m_prototype = nullptr;
  qorString m_prototypeName;
};
