// The dismemberment: descriptions built from node name lists, the limbs' physics and the dismember pool, the
// blast's push, the fragments, and the controller that blows an actor apart.
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/util/UT_Localisation.h"
#include "game/weapons/dismember/GM_CollisionUtil.h"
#include "game/weapons/dismember/GM_DamageGib.h"
#include "game/weapons/dismember/GM_DamageGibPoolInfo.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "tests/game/weapons/dismember/TS_DismemberFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dismemberTest {

using tsDismember::DismemberTest;
using T = gmLimbNode_Template;

using DismemberDescription = DismemberTest;

// The list is read in steps of three, as node name, type name and centre name, so the limb count
// is the string count divided by three and rounded down: 7 / 3 = 2. The expected indices are
// depth-first positions in the fixture's prototype, so a joint added ahead of them shifts the
// numbers here.
TEST_F(DismemberDescription, EachTripleIsALimbOfItsNodeTypeAndCentre) {
  // Seven strings: two limbs, the seventh ignored.
  const gmAnimationSourceDismember_Template two(
      prototype.get(), tsDismember::List({"Head", "NoSuchType", "nothing", "LeftThigh", "leftLeg", "LeftShin", "Hips"}));
  ASSERT_EQ(two.GetCount(), 2);
  EXPECT_EQ(two.GetLimb(0).node, 2) << "Head is the third joint, depth first";
  EXPECT_EQ(two.GetLimb(0).limbType, LimbType_Head) << "an unknown type name makes a head";
  EXPECT_EQ(two.GetLimb(0).centre, T::c_Nothing) << "\"nothing\" in any case";
  EXPECT_EQ(two.GetLimb(1).limbType, LimbType_LeftLeg);
  EXPECT_EQ(two.GetLimb(1).centre, 9) << "the node LeftShin";
  EXPECT_EQ(two.GetBodyLimb(), -1);

  // The rows separate the two ways a name can fail. A missing centre leaves the node and type
  // intact and marks just the centre invalid. A missing node stops the record early, so its type
  // stays LimbType_Count and its centre c_Invalid, even though "Nothing" would otherwise give
  // c_Nothing.
  const struct {
    std::vector<std::string> triple;
    int node, type, centre;
  } kCases[] = {
      {{"Spine", "LEFTARM", "BOUNDINGVOLUME"}, 1, LimbType_Head, T::c_BoundingVolume},  // type names are exact
      {{"Spine", "heavy_body", "NoSuchNode"}, 1, LimbType_HeavyBody, T::c_Invalid},
      {{"NoSuchNode", "body", "Nothing"}, T::c_Invalid, LimbType_Count, T::c_Invalid},  // the rest is skipped
      {{"spine", "body", "Nothing"}, T::c_Invalid, LimbType_Count, T::c_Invalid},       // node names are exact
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.triple[0] + " " + c.triple[1] + " " + c.triple[2]);
    const gmAnimationSourceDismember_Template one(prototype.get(), tsDismember::List(c.triple));
    // A record whose node is missing still counts as one, so limb indices keep step with the
    // triples in the list.
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(one.GetLimb(0).node, c.node);
    EXPECT_EQ(one.GetLimb(0).limbType, c.type);
    EXPECT_EQ(one.GetLimb(0).centre, c.centre);
  }
}

TEST_F(DismemberDescription, TheBodyLimbIsTheLastBodyOrHeavyBody) {
  // Four records, numbered 0 to 3. Record 0 is a body, record 2 replaces it as a heavy_body, and
  // record 3 names a body on a missing node, so the index stays at 2.
  const gmAnimationSourceDismember_Template description(
      prototype.get(), tsDismember::List({"Hips", "body", "Nothing", "Head", "head", "Nothing", "Spine", "heavy_body",
                                          "Nothing", "NoSuchNode", "body", "Nothing"}));
  EXPECT_EQ(description.GetBodyLimb(), 2) << "a record whose node is missing takes no type";
}

// Containment runs one way: the searched name must lie inside the node's name. "armour_geo" is
// found, but "chest_armour_geo_x" is longer than the node's name and fails. "Armour" lacks the
// _geo part, so it is compared as a whole name and fails as "Spin" does.
TEST_F(DismemberDescription, AGeometryNameMatchesByContainmentInAnyCaseOthersExactly) {
  const struct {
    const char* name;
    int node;
  } kCases[] = {
      {"armour_geo", 7}, {"CHEST_ARMOUR_GEO", 7}, {"_GEO", 7}, {"Armour", -1}, {"Chest_Armour_GEO", 7},
      {"chest_armour_geo_x", -1}, {"Spin", -1}, {"Spine", 1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(gmAnimationSourceDismember_Template::FindActorNodeIndex(prototype.get(), c.name), c.node) << c.name;
  // A null actor gives the same -1 as a name that isn't found, so callers have one failure value
  // to check.
  EXPECT_EQ(gmAnimationSourceDismember_Template::FindActorNodeIndex(nullptr, "Spine"), -1);
}

using LimbPhysics = DismemberTest;

TEST_F(LimbPhysics, TheDismemberPoolLendsBodiesAndSpheresOnly) {
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetDynamicBodyObjectGetFreeCount(), 120);
  EXPECT_EQ(pool->GetCollisionModelObjectGetFreeCount(plCollisionModel::kTypeSphere), 120);
  EXPECT_EQ(pool->GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeSphere), 120);
  // For shapes without a pool the free count must be 0, so a caller can ask about such a shape
  // before trying to borrow it.
  for (const int shape : {1, 2, 3, 4, 6}) {
    EXPECT_EQ(pool->GetCollisionModelObjectGetFreeCount(shape), 0) << shape;
    EXPECT_EQ(pool->GetCollisionModelPathObjectGetFreeCount(shape), 0) << shape;
  }
  EXPECT_EQ(pool->GetPhysicsObjectGetFreeCount(), 0);
  EXPECT_EQ(pool->GetKinematicParticleObjectGetFreeCount(), 0);
  // Borrowing an unpooled shape gives null instead of a sphere in its place; the sphere count is
  // read again afterwards to prove it.
  EXPECT_EQ(pool->GetCollisionModelObject(1), nullptr);
  EXPECT_EQ(pool->GetCollisionModelPathObject(1), nullptr);
  EXPECT_EQ(pool->GetCollisionModelObjectGetFreeCount(plCollisionModel::kTypeSphere), 120) << "nothing taken";

  // A path comes back to its shape's pool by its model; a model of a shape not pooled is ignored.
  plCollisionModelPath* path = pool->GetCollisionModelPathObject(plCollisionModel::kTypeSphere);
  plCollisionModel* sphere = pool->GetCollisionModelObject(plCollisionModel::kTypeSphere);
  // The path has to be given its model before it goes back, because the model's shape decides
  // which pool receives it. It is also returned first, while the sphere is still on loan.
  path->Initialise(sphere);
  EXPECT_EQ(pool->GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeSphere), 119);
  pool->ReturnCollisionModelPathObject(path);
  pool->ReturnCollisionModelObject(sphere);
  // This box lives on the stack and was not lent by the pool. If the return accepted it, the pool
  // would keep a pointer to an object that dies with this test.
  plCollisionModelBox box;
  pool->ReturnCollisionModelObject(&box);
  EXPECT_EQ(pool->GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeSphere), 120);
  EXPECT_EQ(pool->GetCollisionModelObjectGetFreeCount(plCollisionModel::kTypeBox), 0);
}

// Worked example: from (1, 2, 3) to (4, 6, 3) the offset is (3, 4, 0), length 5, direction (0.6,
// 0.8, 0). A strength of 100 gives (60, 80, 0), and the inverse-distance fall-off divides it by 5
// to give (12, 16, 0). At the centre the offset has no direction, so the result must be zero and
// not a division by zero.
TEST(CollisionUtil, TheBlastPushesAwayFromItsCentre) {
  const mlVector3D centre(1.0f, 2.0f, 3.0f);
  const struct {
    gmCollisionUtil::ForcePower fallOff;
    mlVector3D position;
    mlVector3D force;
  } kCases[] = {
      {gmCollisionUtil::ForcePower_Constant, {1, 2, 13}, {0, 0, 100}},
      {gmCollisionUtil::ForcePower_Constant, {4, 6, 3}, {60, 80, 0}},
      {gmCollisionUtil::ForcePower_Unit, {4, 6, 3}, {60, 80, 0}},
      {gmCollisionUtil::ForcePower_InverseDistance, {4, 6, 3}, {12, 16, 0}},
      {gmCollisionUtil::ForcePower_InverseDistance, {1, 2, 13}, {0, 0, 10}},
      {gmCollisionUtil::ForcePower_Constant, centre, {0, 0, 0}},  // at the centre: no push
      {gmCollisionUtil::ForcePower_InverseDistance, centre, {0, 0, 0}},
  };
  for (const auto& c : kCases) {
    // The output starts at nonzero values so that the rows at the centre show the function
    // overwriting it, not adding to it or returning early with it untouched.
    mlVector3D force(9.0f, 9.0f, 9.0f);
    gmCollisionUtil::CalculateExplosionForce(force, centre, c.position, 100.0f, c.fallOff);
    EXPECT_NEAR(force.x, c.force.x, 1e-3f) << c.fallOff;
    EXPECT_NEAR(force.y, c.force.y, 1e-3f) << c.fallOff;
    EXPECT_NEAR(force.z, c.force.z, 1e-3f) << c.fallOff;
  }
}

// A limb of `type` on the actor's node `node`, flattened and made free there as a blast makes it.
class Limb {
 public:
  // The node, type and bounding-volume choice are set before Initialise, which sizes and places
  // the sphere from them. This wrapper releases nothing itself, so a test that builds one calls
  // ReleasePhysics to give the pool its body back.
  Limb(anAnimationActor* actor, int node, int type, bool boundingVolume = false) {
    actor->FlattenNode(actor->GetNodeData(node));
    limb.node = actor->GetNodeData(node);
    limb.limbType = type;
    limb.useBoundingVolume = boundingVolume;
    limb.Initialise(actor, true);
  }
  LimbNode limb;
};

TEST_F(LimbPhysics, ALegIsASphereOfItsTypesRadiusUnlessItsBoundingSphereSizesIt) {
  anAnimationActor actor(prototype.get(), false);
  actor.SetScale(2.0f);
  gxSceneNode* thigh = actor.GetNode(8);
  // The volume is set before the limbs are made because its radius and centre are taken during
  // Initialise. The first limb ignores it, as its bounding-volume flag is off.
  thigh->SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, -0.2f), 0.3f));
  Limb leg(&actor, 8, LimbType_LeftLeg);
  ASSERT_TRUE(leg.limb.IsFree());
  // The type's radius stays 0.8 although the actor is scaled by 2, whereas a radius taken from the
  // bounding sphere is multiplied by that scale.
  EXPECT_FLOAT_EQ(leg.limb.collisionModel->GetRadius(), 0.8f) << "not scaled";
  EXPECT_FLOAT_EQ(leg.limb.worldScale, 2.0f);
  Limb sized(&actor, 8, LimbType_LeftLeg, true);
  EXPECT_FLOAT_EQ(sized.limb.collisionModel->GetRadius(), 0.6f) << "the bounding sphere's 0.3 at scale 2";
  // The offset stays in the node's own units, -0.2 and not -0.4, unlike the radius beside it.
  EXPECT_FLOAT_EQ(sized.limb.body->GetCenterOfMassOffset().z, -0.2f);
  EXPECT_NE(sized.limb.collisionEntity, nullptr);
  // Where the node is in the world: the thigh's place under the hips, the actor scaled by 2.
  EXPECT_NEAR(leg.limb.body->GetPosition().z, 2.0f * (1.0f - 0.1f), 1e-4f);
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  // Both limbs sit on the same thigh yet hold a body each: 120 - 2 = 118.
  EXPECT_EQ(pool->GetDynamicBodyObjectGetFreeCount(), 118);
  leg.limb.ReleasePhysics();
  sized.limb.ReleasePhysics();
  EXPECT_EQ(pool->GetDynamicBodyObjectGetFreeCount(), 120);
  EXPECT_EQ(pool->GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeSphere), 120);
}

// The limit is exclusive: 999 rolls and 1000 does not. The value that stands for no contact counts
// as hard, so a limb in the air keeps its motion. A large drop-ship part is exempt even at an
// impulse of 10.
TEST_F(LimbPhysics, ASoftLastContactRollsTheLimbAndAHardOneLetsItFly) {
  anAnimationActor actor(prototype.get(), false);
  const struct {
    float impulse;
    int type;
    bool rolls;
  } kCases[] = {{999.0f, LimbType_Head, true},
                {1000.0f, LimbType_Head, false},
                {gmLimbNode_CollisionHandler::c_noContact, LimbType_Head, false},
                {10.0f, LimbType_LargeDropShipPart, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.impulse);
    Limb limb(&actor, 2, c.type);
    plPhysicsDynamicBody& body = *limb.limb.body;
    // The contact is written in by hand, as the collision handler would store it, so the tick can
    // be tested without a real landing.
    limb.limb.collisionHandler.lastImpulse = c.impulse;
    limb.limb.collisionHandler.lastNormal = mlVector3D(0.0f, 0.0f, 1.0f);
    body.SetVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
    body.SetAngularVelocity(mlVector3D(0.0f, 0.5f, 0.0f));
    const float dt = 0.1f;
    limb.limb.TickPhysics(dt);
    if (c.rolls) {
      // Rolling slows the limb by 0.6 of its speed per second: 3 x (1 - 0.06) = 2.82 after a step
      // of 0.1. The spin is then worked out from this reduced speed, not from the 3 it began with.
      // With the normal along z and travel along x, the rolling axis is y.
      EXPECT_NEAR(body.GetVelocity().x, 3.0f * (1.0f - 0.6f * dt), 1e-4f);
      // Rolling without slipping about its own axis: |t| / r.
      EXPECT_NEAR(body.GetAngularVelocity().y, body.GetVelocity().x / limb.limb.radius, 1e-3f);
    } else {
      EXPECT_FLOAT_EQ(body.GetVelocity().x, 3.0f);
      EXPECT_FLOAT_EQ(body.GetAngularVelocity().y, 0.5f);
    }
    limb.limb.ReleasePhysics();
  }
}

// The one-shot voices of a sound and their volume.
std::vector<float> Volumes(gmSoundID id) {
  std::vector<float> volumes;
  for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
    const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
    // A matching sound ID is not enough; the unique ID must also be nonzero, so a node that
    // carries the ID without a live voice is left out.
    if (node.GetSoundID() == id && node.GetUniqueID() != 0) volumes.push_back(node.GetEmitterVolume());
  }
  return volumes;
}

TEST_F(LimbPhysics, AHardLandingPlaysTheGibSoundAndAHeavyLimbThudsTwiceMore) {
  LimbNode limb;
  plCollisionEvent event;
  event.position = mlVector3D(1.0f, 2.0f, 0.0f);
  event.normal = mlVector3D(0.0f, 0.0f, 1.0f);

  limb.limbType = LimbType_Head;
  event.impulse = 300.0f;
  limb.collisionHandler.SceneCollisionHandler(event);
  EXPECT_FLOAT_EQ(limb.collisionHandler.lastImpulse, 300.0f) << "stored";
  EXPECT_FLOAT_EQ(limb.collisionHandler.lastNormal.z, 1.0f);
  EXPECT_TRUE(Volumes(gmSoundID_Gib_Hard).empty()) << "too soft to hear";

  event.impulse = 450.0f;
  limb.collisionHandler.SceneCollisionHandler(event);
  EXPECT_EQ(Volumes(gmSoundID_Gib_Hard), std::vector<float>{1.0f}) << "450 x 0.003 clamped to 1";
  EXPECT_TRUE(Volumes(gmSoundID_Impact_Thud).empty());

  limb.limbType = LimbType_HeavyHead;
  limb.collisionHandler.SceneCollisionHandler(event);
  // Voices from earlier landings are still counted here. The head's one gib sound plus the heavy
  // head's one makes two, while both thuds come from the heavy head alone.
  EXPECT_EQ(Volumes(gmSoundID_Gib_Hard).size(), 2u);
  EXPECT_EQ(Volumes(gmSoundID_Impact_Thud).size(), 2u) << "a heavy head plays three sounds";
  limb.collisionHandler.ObjectCollisionHandler(event);
  EXPECT_EQ(Volumes(gmSoundID_Gib_Hard).size(), 2u) << "other objects are ignored";
}

TEST(DamageGib, PushedStraightUpAFragmentRisesAndFallsUnderGravity) {
  gxSceneNode node;
  gmDamageGib gib(&node);
  const float dt = 1.0f / 30.0f;
  mlVector3D spin(0.0f, 0.0f, 1000.0f);
  gib.Initialise(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 50000.0f), spin, dt);
  // The push acts as a force over one step: 50000 / 30 is about 1667, and a speed of 33.333 from
  // that corresponds to a mass of 50. Changing dt therefore changes the launch speed.
  EXPECT_NEAR(gib.velocity.z, 33.333f, 1e-2f);
  const float scale = node.GetLocalToParentTransform()->GetScale();
  // The scale may vary, so a range is checked: 0.5 give or take a quarter.
  EXPECT_GE(scale, 0.375f);
  EXPECT_LE(scale, 0.625f);
  float t = 0.0f;
  float top = 0.0f;
  // The search starts at the launch height of 1, so a fragment that failed to rise would leave top
  // at 0 and fail the check below.
  float highest = 1.0f;
  while (t < 3.0f) {
    gib.Update(dt);
    t += dt;
    const float z = node.GetLocalToParentTransform()->GetTranslation().z;
    if (z > highest) {
      highest = z;
      top = t;
    }
  }
  // Slowing from 33.333 to zero in 1.13 seconds implies a pull of about 29.5, roughly three times
  // 9.81. The tolerance is a little over one step of 0.033, as the peak can only be seen at a
  // step's end.
  EXPECT_NEAR(top, 1.13f, 0.04f);
  EXPECT_LT(node.GetLocalToParentTransform()->GetTranslation().z, 0.0f) << "nothing stops it";
}

TEST(DamageGib, EndingAGroupWithoutAParentChangesNothing) {
  gmDamageGibPoolInfo group;
  EXPECT_STREQ(group.root->GetName(), "ExplosionShrapnel");
  group.End();
  EXPECT_EQ(group.root->GetParent(), nullptr);
  gxSceneNode scene;
  group.root->SetParent(&scene, gxSceneNode::kLastChild);
  // With a parent, End must unhook the root from the scene's child list; otherwise a finished
  // group would stay in the scene.
  group.End();
  EXPECT_EQ(scene.GetFirstChild(), nullptr);
}

using DismemberController = DismemberTest;

// The body is the last of the six limbs, yet the five before it already point to it, so the link
// must not depend on list order. The body itself has no parent limb.
TEST_F(DismemberController, ItsLimbsTakeTheirTypesMassAndTheBodyAsTheirParent) {
  gmAnimationControllerDismember* controller = Controller();
  ASSERT_EQ(controller->GetLimbCount(), 6);
  EXPECT_FLOAT_EQ(controller->GetPriority(), 10.0f);
  const LimbNode* body = controller->GetLimb(5);
  EXPECT_EQ(body->limbType, LimbType_Body);
  EXPECT_TRUE(body->useBoundingVolume);
  EXPECT_EQ(body->bodyLimb, nullptr);
  for (int i = 0; i < 5; ++i) {
    const LimbNode* limb = controller->GetLimb(i);
    EXPECT_EQ(limb->bodyLimb, body) << i;
    // Mass is drawn around the type's table value, within 40 percent either way: a table mass of
    // 500 may give anything from 300 to 700.
    const float table = gmLimbTypeInfo::Get(limb->limbType).mass;
    EXPECT_GE(limb->mass, 0.6f * table) << i;
    EXPECT_LE(limb->mass, 1.4f * table) << i;
  }
  EXPECT_EQ(controller->GetLimb(0)->centreNode, nullptr) << "Nothing";
  EXPECT_EQ(controller->GetLimb(1)->centreNode, actors.back()->GetNodeData(4)) << "LeftForearm";

  // A drop-ship hull part keeps its mass exactly; other types vary.
  gmAnimationControllerDismember* hull =
      Controller(Source({"Hips", "largeDropShipPart", "Nothing", "Spine", "smallDropShipPart", "Nothing"}));
  EXPECT_FLOAT_EQ(hull->GetLimb(0)->mass, 900.0f);
  EXPECT_NE(hull->GetLimb(1)->mass, 500.0f);
}

TEST_F(DismemberController, WithoutABodyLimbEachLimbIsItsOwnParent) {
  gmAnimationControllerDismember* controller =
      Controller(Source({"Head", "head", "Nothing", "LeftThigh", "leftLeg", "Nothing"}), mlVector3D(5.0f, 0.0f, 0.0f));
  // The order matters: the burst frees the limbs, Update moves their bodies and fills the effect
  // parameters, and Apply writes the result into the skeleton's nodes.
  Burst(controller);
  controller->Update(utLocalisation::GetTimeStep());
  controller->Apply();
  for (int i = 0; i < controller->GetLimbCount(); ++i) {
    const LimbNode* limb = controller->GetLimb(i);
    EXPECT_EQ(limb->bodyLimb, nullptr);
    const mlVector3D& own = limb->effectParameters.position;
    const mlVector3D& parent = limb->effectParameters.parentPosition;
    EXPECT_EQ(own.x, parent.x) << i;
    EXPECT_EQ(own.z, parent.z) << i;
    EXPECT_EQ(own.x, limb->body->GetPosition().x) << i;
  }
  // The skeleton follows the bodies, in the actor's space.
  const LimbNode* head = controller->GetLimb(0);
  // Bodies live in world space and node transforms in the actor's, so the actor's x of 5 is taken
  // off. Plain subtraction is enough because this actor is moved but not turned or scaled.
  EXPECT_NEAR(head->node->transform.GetTranslation().x, head->body->GetPosition().x - 5.0f, 1e-4f);
}

TEST_F(DismemberController, StartingTwiceBlastsOnceAndStoppingPutsTheBodyBack) {
  gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  gmAnimationControllerDismember* controller = Controller();
  ASSERT_TRUE(controller->CanSetPlaying());
  Burst(controller);
  EXPECT_EQ(controller->GetPhase(), gmAnimationControllerDismember::Phase_Pending);
  // Bodies are borrowed at the start, while the phase is still pending: one for each of six limbs,
  // 120 - 6 = 114.
  EXPECT_EQ(pool->GetDynamicBodyObjectGetFreeCount(), 114);
  EXPECT_EQ(tsSoundGame::Voices("Explosion_Electrical"), 2) << "the blast's sound twice";
  const mlVector3D point = controller->GetExplosionPoint();
  // Placing the blast below the actor makes its push point upwards, since the force runs from the
  // blast's centre to the limb.
  EXPECT_NEAR(point.z, -1.0f, 1e-4f) << "a unit under the actor's own height";
  controller->SetPlaying(true);
  EXPECT_EQ(pool->GetDynamicBodyObjectGetFreeCount(), 114) << "no second set of bodies";
  EXPECT_EQ(tsSoundGame::Voices("Explosion_Electrical"), 2);
  // The first Update turns the pending blast into flight, so limb speeds are checked after it and
  // not straight after the burst.
  controller->Update(utLocalisation::GetTimeStep());
  EXPECT_EQ(controller->GetPhase(), gmAnimationControllerDismember::Phase_Flying);
  for (int i = 0; i < controller->GetLimbCount(); ++i)
    EXPECT_GT(controller->GetLimb(i)->body->GetVelocity().Magnitude(), 1.0f) << "thrown: " << i;
  ASSERT_NE(controller->GetGibGroup(), nullptr);
  EXPECT_EQ(controller->GetGibGroup()->fragments.size(), 64u);
  EXPECT_GT(controller->GetGibGroup()->fragments[0]->velocity.z, 0.0f) << "fragments thrown up";

  // Stopping must undo everything the start took: phase, time, bodies, fragment group, visibility
  // and the node hierarchy. Anything left behind would be missing for the next blast that shares
  // the pools.
  controller->SetPlaying(false);
  EXPECT_EQ(controller->GetPhase(), gmAnimationControllerDismember::Phase_Idle);
  EXPECT_EQ(controller->GetTime(), 0.0f);
  EXPECT_EQ(pool->GetDynamicBodyObjectGetFreeCount(), 120);
  EXPECT_EQ(controller->GetGibGroup(), nullptr);
  for (int i = 0; i < controller->GetLimbCount(); ++i)
    EXPECT_NE(controller->GetLimb(i)->node->flags & anAnimationActorNodeData::kFlagVisibleTree, 0) << i;
  // The hierarchy is back: each limb but the hips (a root) hangs under its parent again.
  for (int i = 0; i < 5; ++i) EXPECT_NE(controller->GetLimb(i)->node->parent, nullptr) << i;
}

TEST_F(DismemberController, WithEveryLimbReleasedTheLimbsAreAtRest) {
  gmAnimationControllerDismember* controller = Controller();
  Burst(controller);
  controller->Update(utLocalisation::GetTimeStep());
  EXPECT_FALSE(controller->HaveGibsComeToRest());
  controller->ExplodeRemainingLimbs();
  // A released limb has no body left to move, so it counts as being at rest. The full pool below
  // shows that the bodies went back without SetPlaying(false).
  EXPECT_TRUE(controller->HaveGibsComeToRest());
  for (int i = 0; i < controller->GetLimbCount(); ++i)
    EXPECT_NE(controller->GetLimb(i)->node->flags & anAnimationActorNodeData::kFlagVisibleTree, 0) << i;
  EXPECT_EQ(gmPhysicsPoolManager<gmDismemberDummy>::GetPool()->GetDynamicBodyObjectGetFreeCount(), 120);
}

TEST_F(DismemberController, ASixthBlastAtOnceThrowsNoFragmentsButItsLimbsFly) {
  std::vector<gmAnimationControllerDismember*> blasts;
  for (int i = 0; i < 6; ++i) blasts.push_back(Controller(Source(), mlVector3D(10.0f * i, 0.0f, 0.0f)));
  // All six start before any is stopped, so the five fragment groups are in use together when the
  // sixth asks for one. Running out must cost it just the fragments; its limbs draw on the
  // separate body pool, where 6 x 6 = 36 of 120 are taken.
  for (gmAnimationControllerDismember* controller : blasts) Burst(controller);
  for (int i = 0; i < 5; ++i) EXPECT_NE(blasts[i]->GetGibGroup(), nullptr) << i;
  EXPECT_EQ(blasts[5]->GetGibGroup(), nullptr);
  blasts[5]->Update(utLocalisation::GetTimeStep());
  for (int i = 0; i < blasts[5]->GetLimbCount(); ++i)
    EXPECT_GT(blasts[5]->GetLimb(i)->body->GetVelocity().Magnitude(), 1.0f) << i;
  // A group given back goes to the next blast.
  blasts[0]->SetPlaying(false);
  // The sixth has to stop before it bursts again, because starting a controller that is already
  // playing does nothing and would not ask for a group.
  blasts[5]->SetPlaying(false);
  Burst(blasts[5]);
  EXPECT_NE(blasts[5]->GetGibGroup(), nullptr);
}

TEST_F(DismemberController, ADescriptionWithoutLimbsNeverPlaysAndADamageModelWithoutMeshesThrowsNoFragments) {
  // The mesh count is cleared before either controller is made, so both see a damage model with
  // nothing to throw.
  tsDismember::DamageMeshes() = 0;
  gmAnimationControllerDismember* none = Controller(Source({}));
  EXPECT_EQ(none->GetLimbCount(), 0);
  // With no limbs there is nothing to blow apart, so the controller refuses to play instead of
  // starting an empty blast.
  EXPECT_FALSE(none->CanSetPlaying());
  EXPECT_EQ(gmAnimationControllerDismember::GetDamageBitCount(), 0);
  gmAnimationControllerDismember* grunt = Controller();
  Burst(grunt);
  ASSERT_NE(grunt->GetGibGroup(), nullptr) << "a group is still lent";
  EXPECT_TRUE(grunt->GetGibGroup()->fragments.empty());
  // One step with an empty fragment list must run through, as the group exists but has no first
  // fragment to read.
  grunt->Update(utLocalisation::GetTimeStep());
}

}  // namespace dismemberTest
