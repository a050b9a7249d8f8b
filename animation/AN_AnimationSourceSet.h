// A scene node holding a named set of animation sources, sorted by name (case-insensitively); actors
// register whole sets. Read from scene streams, where each source is a block typed by its class.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class anAnimationSource;

class anAnimationSourceSet : public gxSceneNode {
 public:
  static constexpr int kVersion = 1;

  // Keeps its name through optimisation; joins the animation manager's list.
  anAnimationSourceSet();
  // Leaves the list and deletes the sources: the actors playing them must be gone first.
  ~anAnimationSourceSet() override;

  void TransformCoordinates(const mlTransform& transform) override;
  // Keeps the set's subtree whole.
  void Optimise(gxSceneOptimiserInfo& info) override;
  // Version, "sourceCount", then each source's block inside "StreamArray"; then the node's data.
  void SerialiseData(pkSerialiser& s) override;
  // Clones of every source; with clone option 4 the copy's name gets "_copy".
  void CloneData(gxSceneNode& target) const override;

  int GetAnimationSourceCount() const { return static_cast<int>(m_sources.size()); }
  anAnimationSource* GetAnimationSource(int index) const { return m_sources[static_cast<std::size_t>(index)]; }
  // The first source whose name equals the text exactly (case matters); null when none.
  anAnimationSource* FindAnimationSource(const qorString& name) const;
  // The set owns the source from then on and stays sorted.
  void AddAnimationSource(anAnimationSource* source);
  // Ascending by name, case-insensitive; equal names keep their order.
  void SortSourceArray();

 private:
  void DeleteSources();

  std::vector<anAnimationSource*> m_sources;
};
