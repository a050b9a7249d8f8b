// The model of an animated object: a scene node whose subtree holds one node per skeleton node, with each
// node's rest ("neutral") pose, name and drawing threshold kept in a table in depth-first order. Actors are
// built from it; the model itself is not drawn.
#pragma once
#include "animation/AN_NodeName.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNode.h"

class anAnimationPrototype : public gxSceneNode {
 public:
  // Marks a block that carries prototype versions; older blocks hold the node's data only.
  static constexpr int kVersionMarker = 0x7FFFFFFF;
  static constexpr int kVersion = 1;

  // One node of the prototype's subtree (the prototype itself excluded).
  struct NeutralData {
    mlTransform transform;
    gxSceneNode* sceneNode = nullptr;
    anNodeName name;
    bool visible = false;
    bool visibleTree = true;
    // "minimumRenderLOD": instanced drawing skips the node unless the actor's detail is above it.
    float renderThreshold = 0.0f;
    NeutralData* parent = nullptr;

    // From the node: its transform, visibility flags and name; the parent is the entry of the node's parent
    // scene node (none for a child of the prototype).
    void Setup(anAnimationPrototype* prototype, gxSceneNode* node);
  };

  // Not drawn (flag 2 cleared), keeps its name through optimisation, joins the animation manager's list.
  anAnimationPrototype();
  ~anAnimationPrototype() override;

  void Optimise(gxSceneOptimiserInfo& info) override;
  void SerialiseData(pkSerialiser& s) override;
  // The copy has no neutral data until it is rebuilt; with clone option 4 its name gets "_copy".
  void CloneData(gxSceneNode& target) const override;
  // Rebuilds the neutral data in its layout once the tree is read.
  void PostSerialiseTree() override;

  // -1 until the neutral data is built.
  int GetNodeCount() const { return m_nodeCount; }
  NeutralData* GetNeutralData(int index) const { return &m_neutralData[index]; }
  // keepLayout: set the existing entries up again from the tree, in order (anew when the tree's node count
  // differs from the table's). Otherwise a new table from the tree; entries for nodes already in the old
  // table keep their render threshold.
  void RebuildNeutralData(bool keepLayout);
  // Builds the neutral data from the tree when it has none yet.
  void EnsureNeutralData();

  int GetUseCount() const { return m_useCount; }
  void AddUse(int delta) { m_useCount += delta; }
  // A stand-in made for an embedded actor whose prototype is missing: the actors using it own it, and the
  // last of them deletes it.
  bool IsSubstitute() const { return m_substitute; }
  void SetSubstitute(bool substitute) { m_substitute = substitute; }
  // Set while an actor copies the prototype's tree: an actor inside that tree copies none again.
  bool IsBeingCopied() const { return m_beingCopied; }
  void SetBeingCopied(bool copying) { m_beingCopied = copying; }

 private:
  void ReadNeutralEntries(pkSerialiser& s, int version, int count);

  int m_nodeCount = -1;
  NeutralData* m_neutralData = nullptr;
  int m_useCount = 0;
  bool m_substitute = false;
  bool m_beingCopied = false;
};
