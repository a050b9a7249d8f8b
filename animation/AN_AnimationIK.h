// A two-bone limb solved by rule each frame: the root and middle joints turn so that the end joint reaches
// an effector node, the bend plane turning towards a pole node (the up-vector constraint), and the end bone
// optionally copies the orientation of a further node.
#pragma once
#include "animation/AN_AnimationNodeSource.h"

class anAnimationActorNodeData;

class anAnimationIK : public anAnimationNodeSource<anAnimationIK> {
 public:
  // The data's own version, written from source version 4 on: 1 holds six unlabelled names, 2 labelled ones.
  static constexpr int kVersion = 2;

  enum SubchildMode : int {
    kSubchildNormal = 0,    // the end bone takes the subchild constraint's orientation
    kSubchildStraight = 1,  // the end bone continues the lower bone
    kSubchildIgnore = 2,    // the end bone keeps its animated rotation
  };

  // What one controller solves with: the records, the bone lengths and the blend.
  struct anIKData {
    anAnimationActorNodeData* base = nullptr;
    anAnimationActorNodeData* root = nullptr;
    anAnimationActorNodeData* child = nullptr;
    anAnimationActorNodeData* subchild = nullptr;
    anAnimationActorNodeData* effector = nullptr;
    anAnimationActorNodeData* upVectorConstraint = nullptr;
    anAnimationActorNodeData* subchildConstraint = nullptr;
    float upperLength = 0.0f;
    float lowerLength = 0.0f;
    anAnimationActorNodeData* overrideEffector = nullptr;
    anAnimationActorNodeData* overrideUpVectorConstraint = nullptr;
    anAnimationActorNodeData* overrideSubchildConstraint = nullptr;
    float weight = 1.0f;
    int subchildMode = kSubchildNormal;
    bool inverseUpVector = false;
  };

  static const qorString& TypeName();
  // Links the factory into programs that start the library.
  static void Startup();

  // Root, child, subchild, effector, up-vector constraint, subchild constraint.
  int GetAnimatedNodeNameCount() const override { return 6; }
  qorString GetAnimatedNodeName(int index) const override;
  // Playing, priority 1.0.
  anAnimationController* GetController(anAnimationActor* actor) override;
  // A newer data version is fatal.
  void SerialiseData(pkSerialiser& s) override;
  // The lengths, records and side of the template data instead of a name search and measuring.
  anAnimationController* GetController(anAnimationActor* actor, char* state, const char* data) override;

  // Solves the limb in the records' local frames. Geometry it cannot solve (an effector on the root's z axis
  // or at the root, a pole on the line from root to effector, a bone of length 0) leaves the limb as it is.
  static void DoIK(anIKData* d);
  // Whether the limb of the current pose bends away from the pole node's side.
  static bool AutoDetectInverseUVC(anIKData* d);

  qorString root;
  qorString child;
  qorString subchild;
  qorString effector;
  qorString upVectorConstraint;
  qorString subchildConstraint;
  qorString overrideEffector;
  qorString overrideUpVectorConstraint;
  qorString overrideSubchildConstraint;
  int subchildMode = kSubchildNormal;
  bool hasOverride = false;

 private:
  void SerialiseDataVersionTwo(pkSerialiser& s);
};
