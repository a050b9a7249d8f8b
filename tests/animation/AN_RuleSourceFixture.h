// What the tests of the rule-driven sources share: skeletons described as a table of joints, an actor of
// one in copied mode (optionally under a moved and turned world node), and source blocks written by the
// engine's own writer and read back through the source factories.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "foundation/maths/ML_Quaternion.h"
#include "tests/animation/AN_AnimationFixture.h"
#include "tests/support/TS_Maths.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace an_test {

struct Joint {
  const char* name;
  int parent;  // index into the table, -1 for a child of the prototype
  mlVector3D position;
  mlQuaternion rotation = mlQuaternionIdentity;
};

// The turn by an angle about a unit axis, from the exact sine and cosine.
inline mlQuaternion Turn(const mlVector3D& axis, float angle) {
  const float s = std::sin(0.5f * angle);
  return mlQuaternion(std::cos(0.5f * angle), axis.x * s, axis.y * s, axis.z * s);
}
inline mlQuaternion QuarterTurn(const mlVector3D& axis) {
  return Turn(axis, 0.5f * ts::kPi);
}

class RuleSourceTest : public AnimationTest {
 protected:
  ~RuleSourceTest() override {
    m_actor.reset();
    m_world.reset();
    m_sources.clear();
    m_prototype.reset();
  }

  static std::unique_ptr<anAnimationPrototype> MakePrototype(const std::vector<Joint>& joints) {
    auto prototype = std::make_unique<anAnimationPrototype>();
    prototype->SetName("AnimProto_Rules");
    std::vector<gxSceneNode*> made;
    for (const Joint& joint : joints) {
      gxSceneNode* parent = joint.parent < 0 ? prototype.get() : made[static_cast<std::size_t>(joint.parent)];
      gxSceneNode* node = AddNode(parent, joint.name, joint.position);
      node->SetOrientation(joint.rotation);
      made.push_back(node);
    }
    prototype->RebuildNeutralData(false);
    return prototype;
  }

  // The actor of the skeleton; with a world transform, the actor hangs under a node placed by it below the
  // scene root.
  anAnimationActor& MakeActor(const std::vector<Joint>& joints, const mlTransform* world = nullptr) {
    m_prototype = MakePrototype(joints);
    m_actor = std::make_unique<anAnimationActor>(m_prototype.get(), false);
    if (world != nullptr) {
      m_world = std::make_unique<gxSceneNode>();
      m_world->SetName("Scene");
      gxSceneNode* placed = AddNode(m_world.get(), "World", world->GetTranslation());
      placed->SetOrientation(world->GetRotation());
      m_actor->SetParent(placed, gxSceneNode::kLastChild);
    }
    return *m_actor;
  }

  anAnimationActorNodeData* Record(const char* name) const { return m_actor->GetNodeData(qorString(name)); }

  // The source's block as the engine writes it, read back through the factory of its type.
  static std::unique_ptr<anAnimationSource> RoundTrip(anAnimationSource& source, bool binary) {
    return ReadSource(Write(source, binary), binary);
  }
  static std::string Write(anAnimationSource& source, bool binary) {
    tsWritingSerialiser s(binary);
    source.Serialise(s);
    return s.Bytes();
  }
  static std::unique_ptr<anAnimationSource> ReadSource(const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    const anAnimationSourceFactory* factory = anAnimationSourceFactory::Find(s->PeekBlockType());
    if (factory == nullptr) return nullptr;
    std::unique_ptr<anAnimationSource> source(factory->GetInstance());
    source->Serialise(*s);
    return source;
  }

  // A source kept until the actors that play it are gone.
  template <class T>
  T& Keep(T source) {
    m_sources.push_back(std::make_unique<T>(source));
    return static_cast<T&>(*m_sources.back());
  }

  std::unique_ptr<anAnimationPrototype> m_prototype;
  std::vector<std::unique_ptr<anAnimationSource>> m_sources;
  // The actor goes first: it leaves the world node, which would otherwise delete it with its children.
  std::unique_ptr<anAnimationActor> m_actor;
  std::unique_ptr<gxSceneNode> m_world;
};

}  // namespace an_test
