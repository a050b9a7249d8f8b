/*
 * Exercises the two-bone inverse kinematics source and its controller, first by posing a small
 * limb and then by writing and reading the source's serialised form. For a pose, a joint list
 * becomes an actor, registering m_ik on it yields the controller, and one update turns the bones,
 * after which the tests read rotations and positions back from the node records. The actor and
 * m_ik are the shared state. A test that solves more than once drops the actor before changing
 * m_ik or building the next limb, so no live controller sees its source change.
 */
#include "animation/AN_AnimationIK.h"

#include "animation/AN_AnimationIKController.h"
#include "tests/animation/AN_RuleSourceFixture.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace an_test {
namespace {

// An arm of two unit bones bent at the elbow in its rest pose: the shoulder at the origin, the elbow at
// (1, 0, 0), the wrist above it at (1, 0, 1). Target, pole and an orientation node hang from the base.
std::vector<Joint> Limb(const mlVector3D& target, const mlVector3D& pole, float lowerBone = 1.0f) {
  // The second field is the parent's index in this list, so the order matters: tests also read the
  // elbow's rest rotation as joints[2]. The elbow's quarter turn carries the lower bone from x to
  // z, so a lowerBone of 0.5 puts the wrist at (1, 0, 0.5).
  return {
      {"Base", -1, mlVector3D(0.0f, 0.0f, 0.0f)},
      {"Shoulder", 0, mlVector3D(0.0f, 0.0f, 0.0f)},
      {"Elbow", 1, mlVector3D(1.0f, 0.0f, 0.0f), QuarterTurn(mlVector3D(0.0f, -1.0f, 0.0f))},
      {"Wrist", 2, mlVector3D(lowerBone, 0.0f, 0.0f)},
      {"Target", 0, target},
      {"Pole", 0, pole},
      {"Orient", 0, mlVector3D(0.0f, 0.0f, 0.0f), QuarterTurn(mlVectorX)},
  };
}

// The end bone's mode, with the orientation node as its constraint unless it is ignored.
void SetMode(anAnimationIK& ik, int mode) {
  ik.subchildConstraint = mode == anAnimationIK::kSubchildIgnore ? "" : "Orient";
  ik.subchildMode = mode;
}

// The names must match those in Limb, because the controller finds its nodes by name.
anAnimationIK ArmIK(int mode = anAnimationIK::kSubchildIgnore) {
  anAnimationIK ik;
  ik.SetName("armIK");
  ik.root = "Shoulder";
  ik.child = "Elbow";
  ik.subchild = "Wrist";
  ik.effector = "Target";
  ik.upVectorConstraint = "Pole";
  SetMode(ik, mode);
  return ik;
}

bool Finite(const mlQuaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

class InverseKinematics : public RuleSourceTest {
 protected:
  // m_actor belongs to the base class and would outlive m_ik, which is destroyed as soon as this
  // body ends. Dropping the actor here ensures that no controller is left with a destroyed source.
  ~InverseKinematics() override { m_actor.reset(); }

  // The limb's controller, after one update at the weight.
  anAnimationIKController* Solve(const std::vector<Joint>& joints, float weight = 1.0f) {
    // The weight has to be set between registration and the update, since the single update is
    // what poses the limb.
    MakeActor(joints);
    auto* controller = static_cast<anAnimationIKController*>(m_actor->RegisterAnimation(&m_ik));
    controller->SetWeight(weight);
    m_actor->UpdateAnimation(0.1f);
    return controller;
  }
  mlVector3D Position(const char* name) const { return m_actor->GetActorSpacePosition(Record(name)); }
  // Which side of the line from shoulder to target the elbow lies on, seen against the pole: + for its side.
  float ElbowSideOfPole() const {
    const mlVector3D root = Position("Shoulder");
    mlVector3D line = Position("Target") - root;
    line.Normalise();
    // Removes the part of the offset that runs along the line, leaving only the sideways part.
    // With the target at (1, 0, 1), the elbow at (1, 0, 0) leaves (0.5, 0, -0.5). A pole at (1, 0,
    // -2) leaves (1.5, 0, -1.5), giving +1.5, while one at (1, 0, 3) leaves (-1, 0, 1), giving -1.
    auto across = [&](const mlVector3D& p) {
      const mlVector3D d = p - root;
      return d - line * (d * line);
    };
    return across(Position("Elbow")) * across(Position("Pole"));
  }

  anAnimationIK m_ik = ArmIK();
};

// Two unit bones can span distances from 0 to 2, and these targets lie about 1.3 to 1.63 from the
// shoulder, so the clamp plays no part.
TEST_F(InverseKinematics, ReachableTargetsAreReachedOnTheSideTheRestPoseBendsTo) {
  struct Case {
    mlVector3D target, pole;
  };
  const Case cases[] = {
      // At rest the elbow lies below the line to the wrist: a pole below is on its side, one above is not.
      {mlVector3D(0.5f, 0.8f, 1.0f), mlVector3D(1.0f, 0.0f, -2.0f)},
      {mlVector3D(0.5f, 0.8f, 1.0f), mlVector3D(1.0f, 0.0f, 3.0f)},
      {mlVector3D(-1.2f, -0.3f, 0.4f), mlVector3D(0.0f, 2.0f, 0.0f)},
      {mlVector3D(0.2f, 1.5f, -0.6f), mlVector3D(-1.0f, 0.0f, 0.5f)},
  };
  for (const Case& c : cases) {
    // The side is measured with the target at the wrist's rest position, as the controller measures it.
    MakeActor(Limb(mlVector3D(1.0f, 0.0f, 1.0f), c.pole));
    // Only the first case gives true. The pole at (0, 2, 0) is square to the plane of the bend, so
    // its product is 0 and counts as not on the pole's side.
    const bool restOnPoleSide = ElbowSideOfPole() > 0.0f;
    m_actor.reset();
    std::vector<Joint> joints = Limb(mlVector3D(1.0f, 0.0f, 1.0f), c.pole);
    anAnimationIKController* controller = Solve(joints);
    // The sign of the pole's side enters the bend as the side detected at construction.
    EXPECT_EQ(controller->GetIKData().inverseUpVector, restOnPoleSide);
    // The target moves only after the controller exists, so the side found in the rest pose must
    // carry over to the new target. Base sits unrotated at the origin, which lets c.target serve
    // both as a local translation and as the wrist's expected actor space position.
    Record("Target")->transform.SetTranslation(c.target);
    m_actor->UpdateAnimation(0.1f);
    EXPECT_TRUE(ts::VectorNear(Position("Wrist"), c.target, 1e-4f)) << c.target.x;
    EXPECT_NEAR((Position("Elbow") - Position("Shoulder")).Magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(ElbowSideOfPole() > 0.0f, restOnPoleSide) << c.target.x;
    m_actor.reset();
  }
}

// By the law of cosines, cosB = (d² - a² - b²) / 2ab for a target at distance d. The far target
// gives (25 - 2) / 2 = 11.5 and the near one (0.02 - 1.25) / 1 = -1.23. Both fall outside -1 to 1,
// where no angle exists.
TEST_F(InverseKinematics, TargetsOutOfReachStraightenOrFoldTheLimbToTheClamp) {
  // Beyond both bones: the limb points at the target, cosB = 0.99995.
  Solve(Limb(mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f)));
  mlVector3D wrist = Position("Wrist");
  EXPECT_NEAR(wrist.Magnitude(), 1.0f + std::sqrt((1.0f + 0.99995f) / 2.0f), 1e-4f);
  wrist.Normalise();
  EXPECT_TRUE(ts::VectorNear(wrist, mlVector3D(0.0f, 1.0f, 0.0f), 1e-4f));
  // A quaternion's w is the cosine of half the angle, here sqrt(0.999975), about 0.9999875. The
  // 1e-6 tolerance is tight enough to tell the clamped bend from a fully straight elbow with w =
  // 1, which the wrist distance check above is not.
  EXPECT_NEAR(Record("Elbow")->transform.GetRotation().w, std::sqrt((1.0f + 0.99995f) / 2.0f), 1e-6f);
  m_actor.reset();
  // Nearer than the bones' difference (1 - 0.5): the limb folds, cosB = -0.99995.
  Solve(Limb(mlVector3D(0.1f, 0.1f, 0.0f), mlVector3D(0.0f, 0.0f, 3.0f), 0.5f));
  const mlQuaternion elbow = Record("Elbow")->transform.GetRotation();
  // Folded, w is sqrt(0.000025) = 0.005 and nearly all the rest is in y, the elbow's hinge axis.
  // The absolute values are needed because q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(elbow.w), std::sqrt((1.0f - 0.99995f) / 2.0f), 1e-4f);
  EXPECT_NEAR(std::fabs(elbow.y), 1.0f, 1e-4f);
}

TEST_F(InverseKinematics, WeightBlendsFromTheAnimatedRotationsBySlerp) {
  const std::vector<Joint> joints = Limb(mlVector3D(0.5f, 0.8f, 1.0f), mlVector3D(1.0f, 0.0f, -2.0f));
  Solve(joints);
  // Copied by value, because the reset below destroys the records. They are the full-weight ends
  // of the blend; the other ends are the rest rotations, identity for the shoulder and joints[2]
  // for the elbow.
  const mlQuaternion root = Record("Shoulder")->transform.GetRotation();
  const mlQuaternion child = Record("Elbow")->transform.GetRotation();
  m_actor.reset();
  Solve(joints, 0.5f);
  EXPECT_TRUE(ts::SameRotation(Record("Shoulder")->transform.GetRotation(),
                               mlQuaternionInterpolate(0.5f, mlQuaternionIdentity, root, 0), 1e-5f));
  EXPECT_TRUE(ts::SameRotation(Record("Elbow")->transform.GetRotation(),
                               mlQuaternionInterpolate(0.5f, joints[2].rotation, child, 0), 1e-5f));
}

TEST_F(InverseKinematics, DegenerateLimbsStayAsAnimated) {
  struct Case {
    const char* what;
    mlVector3D target, pole;
    float lowerBone;
  };
  // Each case takes away something the solve needs. A target at the shoulder gives the line no
  // direction, a pole at (2, 2, 0) has no sideways part against a target at (1, 1, 0), and a lower
  // bone of length 0 makes the 2ab divisor zero.
  const Case cases[] = {
      {"target on the shoulder's z axis", mlVector3D(0.0f, 0.0f, 1.5f), mlVector3D(1.0f, 0.0f, 0.0f), 1.0f},
      {"target at the shoulder", mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), 1.0f},
      {"pole on the line to the target", mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(2.0f, 2.0f, 0.0f), 1.0f},
      {"a bone of length 0", mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 2.0f), 0.0f},
  };
  for (const Case& c : cases) {
    const std::vector<Joint> joints = Limb(c.target, c.pole, c.lowerBone);
    Solve(joints);
    EXPECT_TRUE(Finite(Record("Shoulder")->transform.GetRotation())) << c.what;
    EXPECT_TRUE(ts::SameRotation(Record("Shoulder")->transform.GetRotation(), mlQuaternionIdentity, 1e-6f)) << c.what;
    EXPECT_TRUE(ts::SameRotation(Record("Elbow")->transform.GetRotation(), joints[2].rotation, 1e-6f)) << c.what;
    m_actor.reset();
  }
}

TEST_F(InverseKinematics, EndBoneCopiesGoesStraightOrKeepsItsRotationByMode) {
  const std::vector<Joint> joints = Limb(mlVector3D(0.5f, 0.8f, 1.0f), mlVector3D(1.0f, 0.0f, -2.0f));
  SetMode(m_ik, anAnimationIK::kSubchildNormal);
  Solve(joints);
  // The copy is compared in actor space because Wrist and Orient have different parents, so their
  // local rotations would differ. Straight mode below is a local matter instead: identity relative
  // to the elbow.
  EXPECT_TRUE(ts::SameRotation(m_actor->GetActorSpaceOrientation(Record("Wrist")),
                               m_actor->GetActorSpaceOrientation(Record("Orient")), 1e-5f));
  m_actor.reset();
  SetMode(m_ik, anAnimationIK::kSubchildStraight);
  Solve(joints);
  EXPECT_TRUE(ts::SameRotation(Record("Wrist")->transform.GetRotation(), mlQuaternionIdentity, 1e-6f));
  m_actor.reset();
  SetMode(m_ik, anAnimationIK::kSubchildIgnore);
  // Solve is not used here, since the wrist must get its own rotation after the actor is built and
  // before the update runs.
  MakeActor(joints);
  Record("Wrist")->transform.SetRotation(QuarterTurn(mlVectorZ));
  m_actor->RegisterAnimation(&m_ik);
  m_actor->UpdateAnimation(0.1f);
  EXPECT_TRUE(ts::SameRotation(Record("Wrist")->transform.GetRotation(), QuarterTurn(mlVectorZ), 1e-6f));
}

// A name that no joint carries still yields a controller that plays and reports its priority; only
// IsDataOkay tells it apart, and the update leaves the limb alone.
TEST_F(InverseKinematics, MissingNodesMakeAControllerThatMovesNothing) {
  m_ik.upVectorConstraint = "Nowhere";
  anAnimationIKController* controller = Solve(Limb(mlVector3D(0.5f, 0.8f, 1.0f), mlVector3D(1.0f, 0.0f, -2.0f)));
  EXPECT_FALSE(controller->IsDataOkay());
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_FLOAT_EQ(controller->GetPriority(), 1.0f);
  EXPECT_TRUE(ts::SameRotation(Record("Shoulder")->transform.GetRotation(), mlQuaternionIdentity, 1e-6f));
}

TEST_F(InverseKinematics, TemplateDataRebuildsTheSameSolve) {
  SetMode(m_ik, anAnimationIK::kSubchildNormal);
  anAnimationIKController* controller = Solve(Limb(mlVector3D(1.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, -2.0f)));
  // The assertion guards the buffer below: if the size changed, the test stops before
  // GetTemplateData writes to it.
  ASSERT_EQ(controller->GetTemplateDataSize(), 32);
  char data[32];
  controller->GetTemplateData(data);
  alignas(16) char state[sizeof(anAnimationIKController)];
  auto* built = static_cast<anAnimationIKController*>(m_ik.GetController(m_actor.get(), state, data));
  const anAnimationIK::anIKData& a = controller->GetIKData();
  const anAnimationIK::anIKData& b = built->GetIKData();
  EXPECT_EQ(b.base, Record("Base"));
  EXPECT_EQ(b.subchildConstraint, Record("Orient"));
  EXPECT_EQ(b.effector, a.effector);
  EXPECT_EQ(b.overrideEffector, nullptr);
  EXPECT_FLOAT_EQ(b.upperLength, 1.0f);
  EXPECT_FLOAT_EQ(b.lowerLength, 1.0f);
  // Pinned to true first, so that the comparison after it cannot pass merely because both flags
  // are false.
  EXPECT_TRUE(a.inverseUpVector);
  EXPECT_EQ(b.inverseUpVector, a.inverseUpVector);
  EXPECT_TRUE(built->IsDataOkay());
  // The controller lives in the local state buffer, so it is destroyed by hand and must not be
  // deleted.
  built->~anAnimationIKController();
}

TEST_F(InverseKinematics, VersionTwoBlocksKeepEveryNameAndIgnoreCarriesNoConstraint) {
  anAnimationIK ik = ArmIK(anAnimationIK::kSubchildStraight);
  ik.hasOverride = true;
  ik.overrideEffector = "OtherTarget";
  ik.overrideUpVectorConstraint = "OtherPole";
  ik.overrideSubchildConstraint = "OtherOrient";
  for (const bool binary : {false, true}) {
    std::unique_ptr<anAnimationSource> read = RoundTrip(ik, binary);
    auto* copy = dynamic_cast<anAnimationIK*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->subchildMode, anAnimationIK::kSubchildStraight);
    EXPECT_TRUE(copy->hasOverride);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(copy->GetAnimatedNodeName(i), ik.GetAnimatedNodeName(i)) << i;
    EXPECT_EQ(copy->overrideSubchildConstraint, "OtherOrient");
  }
  // Set directly rather than through SetMode, so subchildConstraint still holds "Orient" and its
  // absence from the text is due to the mode alone. The search is for a substring, so it rules out
  // an OverrideSubchildConstraint label as well.
  ik.subchildMode = anAnimationIK::kSubchildIgnore;
  const std::string text = Write(ik, false);
  EXPECT_EQ(text.find("SubchildConstraint"), std::string::npos);
  EXPECT_NE(text.find("OverrideEffector"), std::string::npos);
  auto* copy = dynamic_cast<anAnimationIK*>(ReadSource(text, false).get());
  ASSERT_NE(copy, nullptr);
}

TEST_F(InverseKinematics, VersionOneBlocksHoldSixNames) {
  for (const bool binary : {false, true}) {
    ts::SerialiserWriter w(binary);
    const std::string name = "legIK";
    w.BeginBlock("anAnimationIK", &name);
    // The block carries two version numbers: 4 ahead of minimumLOD, and 1 ahead of the node names.
    // The second is the one under test.
    w.Text("Version\t").Int(4).NewLine();
    w.Label("minimumLOD").Float(0.0f).NewLine();
    w.Text("Version\t").Int(1).NewLine();
    // These names are written without labels, so position alone decides where each goes: the first
    // becomes root and the sixth subchildConstraint. No mode or override follows them, and the
    // reader must settle on kSubchildNormal and no override.
    for (const char* node : {"Hip", "Knee", "Ankle", "Goal", "KneePole", "Sole"}) w.String(node).NewLine();
    w.EndBlock();
    std::unique_ptr<anAnimationSource> read = ReadSource(w.Bytes(), binary);
    auto* ik = dynamic_cast<anAnimationIK*>(read.get());
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->root, "Hip");
    EXPECT_EQ(ik->subchildConstraint, "Sole");
    EXPECT_EQ(ik->subchildMode, anAnimationIK::kSubchildNormal);
    EXPECT_FALSE(ik->hasOverride);
  }
}

}  // namespace
}  // namespace an_test
