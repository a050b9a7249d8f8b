// Animation scene streams written by hand, in the text and the binary form of the same content: prototypes
// of every version, source sets with their source blocks and embedded actors, each inside ordinary node
// blocks. What the animation tests read and what the animation fuzz target's seeds are made from.
// Header-only, so that the seed generator needs no engine library.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <string>
#include <vector>

namespace ts {

// One source block of a set: type, name, block version, "minimumLOD" (version 4 on) and the test source's
// "length".
struct AnimationSourceBlock {
  std::string type;
  std::string name;
  int version = 4;
  float levelOfDetail = 0.0f;
  float length = 1.0f;
};

class AnimationSceneWriter {
 public:
  // The count written when none is given: the number of entries.
  static constexpr int kEntryCount = -0x7FFFFFFF - 1;

  explicit AnimationSceneWriter(bool binary) : m_w(binary), m_binary(binary) {}

  const std::string& Bytes() const { return m_w.Bytes(); }

  // A node block of the class: its class data, then NodeData, then its children (each after Child()), then
  // EndNode.
  AnimationSceneWriter& BeginNode(const std::string& className, const std::string& name) {
    m_keepsName.push_back(className == "anAnimationPrototype" || className == "anAnimationSourceSet");
    m_w.BeginBlock(className, &name);
    ++m_depth;
    return *this;
  }
  AnimationSceneWriter& EndNode() {
    m_keepsName.pop_back();
    --m_depth;
    m_w.EndBlock();
    return *this;
  }
  // The line a node's reader takes before each child block: blank but for the indentation, as the engine
  // writes it (a line that is empty would look like the end of the block to a reader seeking it).
  AnimationSceneWriter& Child() {
    Line("").NewLine();
    return *this;
  }

  // The node's own data (version 4): the position, no rotation or scale, the detail values, no stored
  // attributes and two bounding spheres.
  AnimationSceneWriter& NodeData(float x = 0.0f, float y = 0.0f, float z = 0.0f, float radius = -1.0f) {
    Line("Version\t").Int(4).NewLine();
    const bool moved = x != 0.0f || y != 0.0f || z != 0.0f;
    if (!m_binary) {
      m_w.Label("position").Text("( ").Float(x).Float(y).Float(z).Text(" )").NewLine();
      m_w.Label("rotation").Text("( ").Float(0).Float(0).Float(0).Float(1).Text(" )").NewLine();
      m_w.Label("scale").Float(1).NewLine();
    } else {
      m_w.Char(static_cast<std::int8_t>(moved ? 6 : 7));
      if (moved) m_w.Float(x).Float(y).Float(z);
    }
    m_w.Label("detailLevel").Int(0).NewLine();
    m_w.Label("visibilityFactorNear").Float(-3.4028235e37f).NewLine();
    m_w.Label("visibilityFactorFar").Float(3.4028235e37f).NewLine();
    // Prototypes and source sets keep their names through optimisation (0x800), a stored attribute.
    m_w.Label("attributes").UInt(m_keepsName.back() ? 0x800 : 0).NewLine();
    BoundingVolume(radius);
    BoundingVolume(3.4028235e37f);
    return *this;
  }

  // Prototype class data: the version marker and version, "m_neutralDataCount" and the entries; version 0
  // entries carry "nodeSwitchLOD" and "hasSwitchMesh", and a plain node block for each switch mesh.
  AnimationSceneWriter& PrototypeData(int version, const std::vector<float>& thresholds,
                                      const std::vector<bool>& switchMeshes = {}, int count = kEntryCount) {
    Line("Version\t").Int(0x7FFFFFFF).NewLine();
    Line("Version\t").Int(version).NewLine();
    m_w.Label("m_neutralDataCount").Int(count != kEntryCount ? count : static_cast<int>(thresholds.size())).NewLine();
    Block("NeutralData");
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
      m_w.Label("minimumRenderLOD").Float(thresholds[i]).NewLine();
      if (version != 0) continue;
      const bool mesh = i < switchMeshes.size() && switchMeshes[i];
      m_w.Label("nodeSwitchLOD").Float(2.5f).NewLine();
      m_w.Label("hasSwitchMesh").Bool(mesh).NewLine();
      if (mesh) BeginNode("SceneNode", "Switch").NodeData(0.0f, 0.0f, 1.0f).EndNode();
    }
    EndBlock();
    return *this;
  }

  // Source-set class data: version, "sourceCount" and the source blocks inside "StreamArray".
  AnimationSceneWriter& SourceSetData(int version, const std::vector<AnimationSourceBlock>& sources,
                                      int count = kEntryCount) {
    Line("Version\t").Int(version).NewLine();
    if (version != 1) return *this;
    Line("sourceCount\t").Int(count != kEntryCount ? count : static_cast<int>(sources.size())).NewLine();
    Block("StreamArray");
    for (const AnimationSourceBlock& source : sources) {
      m_w.BeginBlock(source.type, &source.name);
      ++m_depth;
      Line("Version\t").Int(source.version).NewLine();
      if (source.version >= 4) m_w.Label("minimumLOD").Float(source.levelOfDetail).NewLine();
      m_w.Label("length").Float(source.length).NewLine();
      EndBlock();
    }
    EndBlock();
    return *this;
  }

  // Source-set class data (version 1) of `count` sources whose blocks `write(writer, depth)` writes.
  template <class WriteSources>
  AnimationSceneWriter& SourceSetBlocks(int count, WriteSources write) {
    Line("Version\t").Int(1).NewLine();
    Line("sourceCount\t").Int(count).NewLine();
    Block("StreamArray");
    write(m_w, m_depth);
    EndBlock();
    return *this;
  }

  // Actor class data: version, the three names and the start time (labelled as the source name).
  AnimationSceneWriter& ActorData(int version, const std::string& prototype, const std::string& sourceSet,
                                  const std::string& source, float startTime) {
    Line("Version\t").Int(version).NewLine();
    if (version > 1) {
      Line("Prototype Name\t").String(prototype).NewLine();
      return *this;
    }
    Line("Prototype Name\t").String(prototype).NewLine();
    Line("SourceSet Name\t").String(sourceSet).NewLine();
    Line("Source Name\t").String(source).NewLine();
    Line("Source Name\t").Float(startTime).NewLine();
    return *this;
  }

  // A three-node skeleton: Hips at (0, 1, 0) with Spine (0, 0.5, 0) and Leg (0.2, -0.5, 0) under it.
  AnimationSceneWriter& Skeleton() {
    Child().BeginNode("SceneNode", "Hips").NodeData(0.0f, 1.0f, 0.0f);
    Child().BeginNode("SceneNode", "Spine").NodeData(0.0f, 0.5f, 0.0f, 0.25f).EndNode();
    Child().BeginNode("SceneNode", "Leg").NodeData(0.2f, -0.5f, 0.0f, 0.25f).EndNode();
    return EndNode();
  }

 private:
  SerialiserWriter& Line(const std::string& text) {
    return m_w.Text(std::string(static_cast<std::size_t>(m_depth), '\t') + text);
  }
  void Block(const std::string& type) {
    m_w.BeginBlock(type);
    ++m_depth;
  }
  void EndBlock() {
    --m_depth;
    m_w.EndBlock();
  }
  void BoundingVolume(float radius) {
    Block("BoundingVolume");
    Line("Version\t").Int(1).NewLine();
    Line("HasBoundingVolume\t").Bool(true).NewLine();
    Line("Type\t").Int(1).NewLine();
    Line("Sphere Centre\t( ").Float(0).Float(0).Float(0).Text(" )").NewLine();
    Line("").NewLine();
    Line("Sphere Radius\t").Float(radius).NewLine();
    EndBlock();
  }

  SerialiserWriter m_w;
  bool m_binary;
  int m_depth = 0;
  std::vector<bool> m_keepsName;
};

// The walker scene: a root holding the prototype "AnimProto_Walker" (the skeleton, render thresholds 0,
// 0.5, 0.75), the source set "Moves" ("walk" 2 s, "Idle" 1 s, "attack" 0.5 s of type "anTestSource") and
// the embedded actor "Walker1" playing "walk" from 0.5 s; `prototypeVersion` 0 adds a switch mesh to the
// second entry.
inline std::string AnimationWalkerScene(bool binary, int prototypeVersion = 1) {
  AnimationSceneWriter w(binary);
  w.BeginNode("SceneNode", "Root").NodeData();
  w.Child().BeginNode("anAnimationPrototype", "AnimProto_Walker");
  w.PrototypeData(prototypeVersion, {0.0f, 0.5f, 0.75f}, {false, true, false}).NodeData().Skeleton().EndNode();
  w.Child().BeginNode("anAnimationSourceSet", "Moves");
  w.SourceSetData(1, {{"anTestSource", "walk", 4, 0.25f, 2.0f},
                      {"anTestSource", "Idle", 4, 0.0f, 1.0f},
                      {"anTestSource", "attack", 3, 0.0f, 0.5f}});
  w.NodeData().EndNode();
  w.Child().BeginNode("anAnimationActor", "Walker1").ActorData(1, "AnimProto_Walker", "Moves", "walk", 0.5f);
  w.NodeData(3.0f, 0.0f, 0.0f).EndNode();
  w.EndNode();
  return w.Bytes();
}

}  // namespace ts
