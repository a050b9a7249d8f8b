/*
 * Flies a troop-carrying ship, works its doors, gives out the places where passengers stand and
 * drop, and blows it up. StaticStartup prepares the data and collision models the ships share,
 * Startup builds a ship's own parts, and DoInitialise resets them for each placement. In Update
 * the doors and the explosion are judged first, then the ship moves, and the thrusters and
 * collision shapes follow the new pose. Yaw belongs to the actor, while roll, pitch and wobble go
 * to the body node. Losing power leads to a fall, and a collision or a time limit turns that into
 * the explosion.
 */
#include "game/enemies/dropship/GM_ActorDropShip.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModelMesh.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/effects/decals/GM_ActorOffsetProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/enemies/dropship/GM_ActorDropShipStaticData.h"
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/enemies/dropship/GM_DropShipMoveCommand.h"
#include "game/enemies/dropship/GM_DropShipPath.h"
#include "game/enemies/dropship/GM_DropShipThruster.h"
#include "game/enemies/others/GM_CollisionMeshFile.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/weapons/GM_ShadelingExplosionManager.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_DismemberSetup.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

// Shared by the ships and owned by StaticStartup and StaticShutdown. The constructor passes this
// pointer to the base class, so StaticStartup has to run before a ship is constructed.
gmActorDropShipStaticData* gmActorDropShip::s_setupData = nullptr;
plCollisionModelMesh* gmActorDropShip::s_collisionModel_Shell = nullptr;
plCollisionModelMesh* gmActorDropShip::s_collisionModel_DoorTop = nullptr;
plCollisionModelMesh* gmActorDropShip::s_collisionModel_DoorBottom = nullptr;

namespace gmActorDropShipImpl {

// Turns about Z with the scalar part first: a quarter turn to the left, a quarter turn to the
// right, a half turn and none.
constexpr mlQuaternion c_left(0.70710678f, 0.0f, 0.0f, 0.70710678f);
constexpr mlQuaternion c_right(0.70710678f, 0.0f, 0.0f, -0.70710678f);
constexpr mlQuaternion c_back(0.0f, 0.0f, 0.0f, 1.0f);
constexpr mlQuaternion c_ahead = mlQuaternionIdentity;
// Given in the frame that faces back, so on the ship itself the point lies at (-13, 0, -7), behind
// the centre.
constexpr mlVector3D c_rearPoint{13.0f, 0.0f, -7.0f};

constexpr const char* c_collisionFiles[3] = {"animation/DropShip_Body_Collision.bin",
                                             "animation/DropShip_DoorTop_Collision.bin",
                                             "animation/DropShip_DoorBottom_Collision.bin"};

// The four shadow spots along the ship: size and offset forward.
struct ShadowSpot {
  float size;
  float x;
};
constexpr ShadowSpot c_shadowSpots[4] = {{8.0f, 22.0f}, {16.0f, 10.0f}, {18.0f, -6.0f}, {18.0f, -22.0f}};
constexpr unsigned char c_shadowIntensity = 255;

// The explosion's sounds: delayed ones first, then the ones at once.
struct DeathSound {
  gmSoundID id;
  float delay;
};
constexpr DeathSound c_delayedDeathSounds[] = {{gmSoundID_Explosion_Debris, 0.8f},
                                               {gmSoundID_Boom_Near, 0.6f},
                                               {gmSoundID_Explosion_Low_2, 1.0f},
                                               {gmSoundID_Explosion_Low_3, 1.0f},
                                               {gmSoundID_Explosion_Low_3, 0.3f}};
constexpr gmSoundID c_immediateDeathSounds[] = {gmSoundID_Explosion_Low_2, gmSoundID_Boom,
                                                gmSoundID_Explosion_Electrical_Low};
constexpr int c_deathSoundPriority = 5;

// The prototype last moved and where its root node was left, so that pools made again round the hub do not
// move the same prototype a second time.
const anAnimationPrototype* s_shiftedPrototype = nullptr;
mlVector3D s_shiftedRoot = mlVector3DZero;

// The neutral data has to exist before its entries can be read, hence the call ahead of the
// search. The result is null when no node has the name.
anAnimationPrototype::NeutralData* FindEntry(anAnimationPrototype* prototype, const char* name) {
  prototype->EnsureNeutralData();
  for (int i = 0; i < prototype->GetNodeCount(); ++i) {
    anAnimationPrototype::NeutralData* entry = prototype->GetNeutralData(i);
    if (entry->name.GetString() == qorString(name)) return entry;
  }
  return nullptr;
}

// The shift is added to the node's present translation, so calling this twice moves the node
// twice. ShiftPrototype guards against that.
void MoveNode(anAnimationPrototype::NeutralData* entry, float dz) {
  if (entry == nullptr || entry->sceneNode == nullptr) return;
  const mlTransform* local = entry->sceneNode->GetLocalToParentTransform();
  mlTransform moved = local != nullptr ? *local : mlTransform();
  moved.SetTranslation(moved.GetTranslation() + mlVectorZ * dz);
  entry->sceneNode->SetLocalToParentTransform(moved);
}

// A draw of 0 gives lo and a draw of 65535 gives hi.
float Uniform(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(gmSoundRandom::Draw()) * (1.0f / 65535.0f);
}

}  // namespace gmActorDropShipImpl

// The columns are the turn from the ship's heading, the door index or -1, the point used when
// there is no door, how far ahead the drop lies, and whether the passenger stands inside the door.
// Callers pass row numbers as slots, so the order must not change.
const gmActorDropShip::SlotRow gmActorDropShip::c_slotTable[c_slotCount] = {
    {gmActorDropShipImpl::c_left, 0, mlVector3DZero, c_dropAhead, true},
    {gmActorDropShipImpl::c_left, 1, mlVector3DZero, c_dropAhead, true},
    {gmActorDropShipImpl::c_right, 2, mlVector3DZero, c_dropAhead, true},
    {gmActorDropShipImpl::c_right, 3, mlVector3DZero, c_dropAhead, true},
    {gmActorDropShipImpl::c_back, -1, gmActorDropShipImpl::c_rearPoint, c_dropAhead, false},
    {gmActorDropShipImpl::c_back, -1, mlVector3D(26.0f, -3.0f, -7.0f), 0.0f, false},
    {gmActorDropShipImpl::c_back, -1, mlVector3D(20.0f, -3.0f, -7.0f), 0.0f, false},
    {gmActorDropShipImpl::c_back, -1, mlVector3D(26.0f, 3.0f, -7.0f), 0.0f, false},
    {gmActorDropShipImpl::c_back, -1, mlVector3D(20.0f, 3.0f, -7.0f), 0.0f, false},
    {gmActorDropShipImpl::c_ahead, -1, gmActorDropShipImpl::c_rearPoint, c_dropAhead, false},
};
const gmActorDropShip::SlotRow gmActorDropShip::c_outOfRangeSlot = {gmActorDropShipImpl::c_left, -1,
                                                                    gmActorDropShipImpl::c_rearPoint, 0.0f, false};

// The order is fixed by two users: ThrusterPowers writes its results by index, and UpdateThrusters
// calls UpdateImpact for the first six rows. Rows 0 and 1 are at the front, 2 and 3 under the left
// side, 4 and 5 under the right, 6 to 8 at the left rear and 9 to 11 at the right rear.
const gmActorDropShip::ThrusterRow gmActorDropShip::c_thrusterTable[c_thrusterCount] = {
    {mlVector3D(27.1f, 0.0f, -1.7f), 1.6755161f, "Front1", false, 1.5f},
    {mlVector3D(19.85f, 0.0f, -4.5f), 1.3439035f, "Front2", true, 2.0f},
    {mlVector3D(-19.0f, 11.25f, -4.5f), 1.9198622f, "Underside", false, 1.0f},
    {mlVector3D(-26.5f, 11.25f, -4.5f), 1.9198622f, "Underside", true, 1.0f},
    {mlVector3D(-19.0f, -11.25f, -4.5f), 1.9198622f, "Underside", false, 1.0f},
    {mlVector3D(-26.5f, -11.25f, -4.5f), 1.9198622f, "Underside", true, 1.0f},
    {mlVector3D(-37.5f, 9.1f, 8.8f), 3.1415927f, "Rear", false, 0.5f},
    {mlVector3D(-38.5f, 9.1f, 3.8f), 3.1415927f, "Rear", true, 0.5f},
    {mlVector3D(-38.0f, 9.1f, -1.2f), 3.1415927f, "Rear", false, 0.5f},
    {mlVector3D(-37.5f, -9.1f, 8.8f), 3.1415927f, "Rear", false, 0.5f},
    {mlVector3D(-38.5f, -9.1f, 3.8f), 3.1415927f, "Rear", true, 0.5f},
    {mlVector3D(-38.0f, -9.1f, -1.2f), 3.1415927f, "Rear", false, 0.5f},
};

gmActorDropShip::SlotPoints gmActorDropShip::SlotGeometry(int slot, const mlVector3D& bodyPosition,
                                                          const mlQuaternion& bodyOrientation,
                                                          const mlVector3D doorPositions[c_doorCount],
                                                          float openOffset) {
  // A slot outside the table gets the fallback row, whose 0 distance makes drop and door the same
  // point.
  const SlotRow& row = slot >= 0 && slot < c_slotCount ? c_slotTable[slot] : c_outOfRangeSlot;
  SlotPoints out;
  out.orientation = bodyOrientation * row.turn;
  const mlVector3D facing = out.orientation.TransformVectorX();
  if (row.doorNode >= 0) {
    out.door = doorPositions[row.doorNode];
    out.drop = out.door + facing * row.ahead;
  } else {
    // The rear points lie in the frame that faces back; so does the way out from them.
    const mlQuaternion back = bodyOrientation * gmActorDropShipImpl::c_back;
    // For an unturned ship at the origin, slot 5 has the point (26, -3, -7), which the half turn
    // brings to (-26, 3, -7). The last slot faces ahead but still takes its point and its way out
    // from this backward frame.
    out.door = bodyPosition + back.TransformVector(row.point);
    out.drop = out.door + back.TransformVectorX() * row.ahead;
  }
  // A door slot starts c_standInside behind the door and moves outwards as openOffset grows. The
  // other slots stand where they drop.
  out.standing = row.standsInDoor ? out.door + facing * (openOffset - c_standInside) : out.drop;
  return out;
}

// The offset is 0 until c_stepOutStart, then grows evenly to c_stepOutDistance over c_stepOutTime
// seconds. When the door animation runs backwards its time falls, so the same ramp brings the
// passenger back in.
float gmActorDropShip::DoorOpenOffset(bool doorPlaying, float doorTime) {
  if (!doorPlaying) return 0.0f;
  return c_stepOutDistance * std::clamp((doorTime - c_stepOutStart) / c_stepOutTime, 0.0f, 1.0f);
}

// Maps each rate to a share between 0 and 1, with 0.5 for no change. In steady flight the front
// pair gets 0.5, the underside 0.5 and the rear 0.5 x 0.75 = 0.375. At a speed rate of 5 the front
// falls to 0 and the rear rises to 0.5; at -5 the front is at 1 and the rear at 0.25.
void gmActorDropShip::ThrusterPowers(float speedRate, float headingRate, float rollRate, float out[c_thrusterCount]) {
  const float a = std::clamp(0.5f + 0.5f * speedRate / 5.0f, 0.0f, 1.0f);
  out[0] = out[1] = 1.0f - a;
  const float r = 0.5f + 0.5f * a;
  const float b = std::clamp(0.5f + 0.5f * headingRate, 0.0f, 1.0f);
  // A positive heading rate is a turn to the left, so power moves from the left rear group to the
  // right one. Their sum stays r, so turning does not change the total thrust at the rear.
  out[6] = out[7] = out[8] = (1.0f - b) * r;
  out[9] = out[10] = out[11] = b * r;
  const float c = std::clamp(0.5f + 0.5f * rollRate / 0.4f, 0.0f, 1.0f);
  // A positive roll lifts the left side, so at a roll rate of 0.4 or more the left underside has
  // full power and the right has none.
  out[2] = out[3] = c;
  out[4] = out[5] = 1.0f - c;
}

void gmActorDropShip::ShiftPrototype(anAnimationPrototype* prototype) {
  using namespace gmActorDropShipImpl;
  if (prototype == nullptr) return;
  anAnimationPrototype::NeutralData* root = FindEntry(prototype, "God");
  const mlVector3D rootNow =
      root != nullptr && root->sceneNode != nullptr && root->sceneNode->GetLocalToParentTransform() != nullptr
          ? root->sceneNode->GetLocalToParentTransform()->GetTranslation()
          : mlVector3DZero;
  // The same prototype with its root where the last move left it has been moved already.
  if (prototype == s_shiftedPrototype && (rootNow - s_shiftedRoot).MagnitudeSquared() < 1e-6f) return;
  // The two nodes are moved by the same amount in opposite directions, and the neutral data is
  // rebuilt afterwards because it has to reflect the moved nodes.
  MoveNode(FindEntry(prototype, gmActorDropShipStaticData::c_centerOfMassNode), c_prototypeShift);
  MoveNode(root, -c_prototypeShift);
  prototype->RebuildNeutralData(false);
  s_shiftedPrototype = prototype;
  // The root is read again after the rebuild, so the remembered place is what the next call will
  // find if nothing has moved it since.
  root = FindEntry(prototype, "God");
  s_shiftedRoot = root != nullptr && root->sceneNode != nullptr && root->sceneNode->GetLocalToParentTransform() != nullptr
                      ? root->sceneNode->GetLocalToParentTransform()->GetTranslation()
                      : mlVector3DZero;
}

void gmActorDropShip::StaticStartup() {
  using namespace gmActorDropShipImpl;
  // Repeated calls return here and keep the first data until StaticShutdown clears the pointer.
  if (s_setupData != nullptr) return;
  using Data = gmActorDropShipStaticData;
  auto* data = new Data;
  s_setupData = data;
  if (gmShadelingExplosionManager::s_instance != nullptr)
    data->m_explosionSetup = gmShadelingExplosionManager::s_instance->GetExplosionSetup(
        Data::c_explosionSetupName, Data::c_prototypeName, Data::c_explosionEffect, Data::c_limbEffect);
  // A level without the ship's model keeps the indices at -1 and its ships bare: they fly, without doors,
  // hull or explosion.
  anAnimationPrototype* prototype = anAnimationManager::FindPrototype(qorString(Data::c_prototypeName));
  if (prototype == nullptr) return;
  ShiftPrototype(prototype);
  // The temporary model comes from the top of memory and is gone before the start-up returns.
  qorMemoryManager::SetAllocateHigh(true);
  // The explosion's source ("EXPLODE") is not put on the model here: the ship takes it on when it starts to
  // die (TakeOnExplosion), as the soldiers and the spider tank do. A dismemberment controller on every ship's
  // model, the pool's first at the level's start among them, would build the dismemberment's shared state
  // before any death, and every run of the level would play differently for a ship that has not come.
  anAnimationActor* actor = CreateAnimActor(data, false);
  // The high allocation mode is switched off before the early return below, so a failed creation
  // cannot leave it on for later allocations.
  qorMemoryManager::SetAllocateHigh(false);
  if (actor == nullptr) return;
  // The node and controller indices are read from this temporary model and stored as numbers,
  // which stay usable after it is deleted. Startup turns them into pointers on each ship's own
  // model.
  data->m_animationActorTemplate = actor->CreateTemplate();
  auto index = [actor](const char* name) { return actor->GetNodeIndex(qorString(name)); };
  data->m_targetNode = index("God");
  data->m_centreNode = index(Data::c_centreNode);
  for (int i = 0; i < c_doorCount; ++i) {
    data->m_lowerDoorNodes[i] = index(Data::c_lowerDoorNames[i]);
    data->m_upperDoorNodes[i] = index(Data::c_upperDoorNames[i]);
  }
  data->m_bodyNode = index(Data::c_centerOfMassNode);
  data->m_explodeController = actor->GetControllerIndex(qorString(Data::c_explodeController));
  data->m_doorController = actor->GetControllerIndex(qorString(Data::c_doorController));
  delete actor;
  s_collisionModel_Shell = gmCollisionMeshFile::Load(c_collisionFiles[0]);
  s_collisionModel_DoorTop = gmCollisionMeshFile::Load(c_collisionFiles[1]);
  s_collisionModel_DoorBottom = gmCollisionMeshFile::Load(c_collisionFiles[2]);
}

// Clearing the pointers lets StaticStartup run again. The record of the shifted prototype is kept
// on purpose of its guard: a prototype that stays loaded is then not moved a second time.
void gmActorDropShip::StaticShutdown() {
  delete s_collisionModel_Shell;
  delete s_collisionModel_DoorTop;
  delete s_collisionModel_DoorBottom;
  s_collisionModel_Shell = s_collisionModel_DoorTop = s_collisionModel_DoorBottom = nullptr;
  delete s_setupData;
  s_setupData = nullptr;
}

// The period comes from c_wobbleFrequency, while HoverBranch multiplies by m_wobbleFrequency. The
// two have to agree, or the wobble jumps whenever its time wraps round.
gmActorDropShip::gmActorDropShip()
    : gmActorEvenSimpler(s_setupData), m_wobblePeriod(2.0f * 3.1415927f / c_wobbleFrequency) {}

gmActorDropShip::~gmActorDropShip() {
  delete m_path;
  for (gmDropShipThruster*& thruster : m_thrusters) {
    delete thruster;
    thruster = nullptr;
  }
  delete m_hullShape;
  for (int i = 0; i < c_doorCount; ++i) {
    delete m_upperDoorShapes[i];
    delete m_lowerDoorShapes[i];
  }
}

anAnimationActor* gmActorDropShip::MakeAnimationActor() {
  // Without a template, as in a level that lacks the ship's model, the ship gets a bare animation
  // actor and the code below works with null nodes and controllers.
  if (s_setupData == nullptr || s_setupData->m_animationActorTemplate == nullptr)
    return gmActorGruntForm::MakeBareAnimationActor();
  return gmActorEvenSimpler::MakeAnimationActor();
}

void gmActorDropShip::Startup() {
  using namespace gmActorDropShipImpl;
  gmActorEvenSimpler::Startup();
  anAnimationActor* actor = GetAnimationActor();
  const gmActorDropShipStaticData* data = s_setupData;
  if (actor != nullptr && data != nullptr) {
    // An index of -1 or one beyond the model's count becomes a null pointer, so later code tests
    // the pointers and not the indices.
    auto node = [actor](int index) { return index >= 0 && index < actor->GetNodeCount() ? actor->GetNodeData(index) : nullptr; };
    auto controller = [actor](int index) {
      return index >= 0 && index < actor->GetControllerCount() ? actor->GetController(index) : nullptr;
    };
    m_doorController = controller(data->m_doorController);
    m_explodeController = dynamic_cast<gmAnimationControllerDismember*>(controller(data->m_explodeController));
    for (int i = 0; i < c_doorCount; ++i) {
      m_lowerDoorNodes[i] = node(data->m_lowerDoorNodes[i]);
      m_upperDoorNodes[i] = node(data->m_upperDoorNodes[i]);
    }
    m_bodyNode = node(data->m_bodyNode);
    m_rootNode = node(data->m_targetNode);
  }
  m_path = new gmDropShipPath;
  for (int i = 0; i < c_thrusterCount; ++i) {
    const ThrusterRow& row = c_thrusterTable[i];
    m_thrusters[i] = new gmDropShipThruster(row.offset, row.mountAngle, row.fire, row.explodes);
  }
  // The list is emptied first, so the four spots replace whatever sprites it held instead of
  // adding to them.
  GetShadowSprites().Clear();
  for (const ShadowSpot& spot : c_shadowSpots)
    GetShadowSprites().Add(new gmActorOffsetProjectedSprite(gmProjectedSprite_CreateStandardSpot(spot.size, c_shadowIntensity),
                                                            mlVector2D(spot.x, 0.0f)));
  // The shapes are made as a full set or not at all. Other methods rely on this: DoInitialise and
  // UpdateCollisionShapes test just m_hullShape, and DoInitialise then uses the door shapes
  // without a test.
  if (s_collisionModel_Shell != nullptr && s_collisionModel_DoorTop != nullptr && s_collisionModel_DoorBottom != nullptr) {
    auto shape = [](plCollisionModelMesh* model) {
      auto* helper = new plCollisionHelper;
      helper->SetupDontClone(model, gmCollisionMaterial::s_cmEnemyDropshipBody);
      return helper;
    };
    m_hullShape = shape(s_collisionModel_Shell);
    for (int i = 0; i < c_doorCount; ++i) {
      m_lowerDoorShapes[i] = shape(s_collisionModel_DoorBottom);
      m_upperDoorShapes[i] = shape(s_collisionModel_DoorTop);
    }
  }
  m_moveCommand = new gmDropShipMoveCommand;
  AddCommand(m_moveCommand);
  SetActiveCommand(m_moveCommand);
}

void gmActorDropShip::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   gmCreatureBase* creature) {
  gmActorEvenSimpler::DoInitialise(position, orientation, creature);
  // An actor can be placed again after an earlier flight or death, so the state flags, the
  // velocity and the timer have to be cleared here and not just at construction.
  m_doorsOpen = m_followingPath = m_stopping = m_stopAtEnd = m_exploding = m_lostPower = m_headingTracking = false;
  m_velocity = mlVector3DZero;
  m_timer = 0.0f;
  SetGroundMode(0);
  m_motionDirection = orientation;
  m_roll.Reset(0.0f, c_max_d2roll);
  m_speed.Reset(0.0f, c_maxSpeedAcceleration);
  m_pitch.Reset(0.0f, c_max_d2pitch);
  // The heading starts at the yaw of the placement. Starting it at 0 would make the next movement
  // step swing the ship round, because the actor's orientation is written from this channel.
  m_heading.Reset(mlEulerAnglesFromQuaternion(orientation).z, c_max_d2heading);
  m_bodyRotation = NeutralBodyRotation();
  WriteBodyRotation();
  for (gmDropShipThruster* thruster : m_thrusters)
    if (thruster != nullptr) thruster->StartEffects();
  if (m_hullShape != nullptr) {
    // The transforms are set before EnableShapes, which teleports the collision entities, so the
    // shapes are not switched on at the place of an earlier flight.
    m_hullShape->transform = mlTransform(orientation, position, 1.0f);
    for (int i = 0; i < c_doorCount; ++i) {
      const mlVector3D door = m_lowerDoorNodes[i] != nullptr ? GetAnimationActor()->GetWorldSpacePosition(m_lowerDoorNodes[i]) : position;
      const mlVector3D upper = m_upperDoorNodes[i] != nullptr ? GetAnimationActor()->GetWorldSpacePosition(m_upperDoorNodes[i]) : position;
      m_lowerDoorShapes[i]->transform = mlTransform(orientation, door, 1.0f);
      m_upperDoorShapes[i]->transform = mlTransform(orientation, upper, 1.0f);
    }
    EnableShapes(true);
    UpdateCollisionShapes();
  }
  // This is the actor's own collision, separate from the hull and door shapes enabled above. It
  // stays off in normal flight until StartFallToDeath turns it on.
  EnableCollision(false);
}

void gmActorDropShip::DoUninitialise() {
  gmActorEvenSimpler::DoUninitialise();
  for (gmDropShipThruster* thruster : m_thrusters)
    if (thruster != nullptr) thruster->EndEffects();
  EnableShapes(false);
}

void gmActorDropShip::EnableShapes(bool enable) {
  auto each = [this](auto&& f) {
    if (m_hullShape != nullptr) f(m_hullShape);
    for (int i = 0; i < c_doorCount; ++i) {
      if (m_lowerDoorShapes[i] != nullptr) f(m_lowerDoorShapes[i]);
      if (m_upperDoorShapes[i] != nullptr) f(m_upperDoorShapes[i]);
    }
  };
  if (enable) {
    each([this](plCollisionHelper* helper) {
      // The creature is stored again at each enabling, since a new placement can bring a different
      // one.
      helper->SetUserData(GetCreature());
      helper->Enable();
      if (helper->entity != nullptr) helper->entity->Teleport();
    });
  } else {
    each([](plCollisionHelper* helper) { helper->Disable(); });
  }
}

void gmActorDropShip::DoHandleWorldCollision(const plCollisionEvent&) {
  // Touching the world destroys the ship only after it has lost power, and the second test stops
  // further contacts from starting the death again.
  if (m_lostPower && !m_exploding) StartDeath();
}

int gmActorDropShip::GetAnim(int anim) {
  // Opening and closing share one controller, so any value other than Anim_Explode gives the door
  // controller's index. Without the static data the result is -1.
  return anim == Anim_Explode ? (s_setupData != nullptr ? s_setupData->m_explodeController : -1)
                              : (s_setupData != nullptr ? s_setupData->m_doorController : -1);
}

void gmActorDropShip::StartAnim(int anim, float, bool) {
  // A body without the model has no doors to wait for: they are open as soon as they are opened.
  if (m_doorController == nullptr && anim == Anim_OpenDoors) m_doorsOpen = true;
  if (m_doorController == nullptr && anim == Anim_CloseDoors) m_doorsOpen = false;
  if (anim == Anim_OpenDoors && m_doorController != nullptr) {
    // Hold keeps the controller playing on its last frame. UpdateDoorState needs that to see the
    // doors as open, and so does DoorOpenOffset, which returns 0 for a controller that is not
    // playing.
    m_doorController->SetPlaybackType(anAnimationPlaybackType_Hold);
    m_doorController->SetPlaying(true);
    m_doorController->SetBackwards(false);
    m_doorController->SetTime(0.0f);
    m_doorController->SetSpeed(c_doorSpeed);
  } else if (anim == Anim_CloseDoors && m_doorController != nullptr) {
    m_doorController->SetPlaybackType(anAnimationPlaybackType_Once);
    m_doorController->SetPlaying(true);
    m_doorController->SetPaused(false);
    m_doorController->SetBackwards(true);
    // Closing runs the opening animation backwards, so it has to start from the end.
    m_doorController->SetTime(m_doorController->GetLength());
  } else if (anim == Anim_Explode && m_explodeController != nullptr) {
    m_explodeController->SetPlaybackType(anAnimationPlaybackType_Once);
    m_explodeController->SetPlaying(true);
    m_explodeController->SetPaused(false);
    m_explodeController->SetBackwards(false);
  }
}

// The flag changes when a movement ends, not when it starts: it is still false while the doors
// open, and still true while they close until the time is back at 0 or playback has stopped.
void gmActorDropShip::UpdateDoorState() {
  if (m_doorController == nullptr) return;
  if (!m_doorsOpen) {
    if (m_doorController->IsPlaying() && !m_doorController->IsBackwards() && m_doorController->IsFinished())
      m_doorsOpen = true;
  } else if (m_doorController->IsBackwards() &&
             (!m_doorController->IsPlaying() || m_doorController->GetTime() <= 0.0f)) {
    m_doorsOpen = false;
  }
}

void gmActorDropShip::Update(float dt) {
  gmActorEvenSimpler::Update(dt);
  UpdateDoorState();
  // The explosion can end early, once the debris has come to rest. Limbs still left are exploded
  // before the controller stops, and the ship is then marked dead.
  if (m_exploding && m_explodeController != nullptr && m_explodeController->IsPlaying() &&
      (m_explodeController->GetTime() >= c_explosionTime || m_explodeController->HaveGibsComeToRest())) {
    m_explodeController->ExplodeRemainingLimbs();
    m_explodeController->SetPlaying(false);
    SetDead(true);
  }
  // Thrusters and shapes are placed from the ship's pose, so they have to come after the movement
  // or they would trail it by a frame.
  UpdateMovement(dt);
  UpdateThrusters();
  UpdateCollisionShapes();
  if (m_exploding) {
    m_timer += dt;
    // This second limit also ends a ship that has no explosion controller and so never enters the
    // block above.
    if (m_timer > c_explosionTime) SetDead(true);
  }
}

void gmActorDropShip::UpdateCollisionShapes() {
  if (m_hullShape == nullptr) return;
  anAnimationActor* actor = GetAnimationActor();
  const mlVector3D rootPosition = m_rootNode != nullptr ? actor->GetWorldSpacePosition(m_rootNode) : GetPosition();
  m_hullShape->transform = mlTransform(GetBodyOrientation(), rootPosition, 1.0f);
  const mlQuaternion flip = gmActorDropShipImpl::c_back;
  for (int i = 0; i < c_doorCount; ++i) {
    for (int upper = 0; upper < 2; ++upper) {
      anAnimationActorNodeData* node = upper != 0 ? m_upperDoorNodes[i] : m_lowerDoorNodes[i];
      plCollisionHelper* shape = upper != 0 ? m_upperDoorShapes[i] : m_lowerDoorShapes[i];
      if (node == nullptr || shape == nullptr) continue;
      mlQuaternion q = actor->GetWorldSpaceOrientation(node);
      // The doors on the right use the same two meshes as those on the left, so doors 2 and 3 get
      // a half turn about Z to face outwards.
      if (i >= 2) q = q * flip;
      shape->transform = mlTransform(q, actor->GetWorldSpacePosition(node), 1.0f);
    }
  }
}

// --- Slots ---

gmActorDropShip::SlotPoints gmActorDropShip::GetSlotPoints(int slot) const {
  mlVector3D doors[c_doorCount];
  const mlVector3D body = GetBodyPosition();
  // A door without a node falls back to the body's position, so the slots of a ship without its
  // model still have usable points.
  for (int i = 0; i < c_doorCount; ++i)
    doors[i] = m_lowerDoorNodes[i] != nullptr ? GetAnimationActor()->GetWorldSpacePosition(m_lowerDoorNodes[i]) : body;
  const float open =
      m_doorController != nullptr ? DoorOpenOffset(m_doorController->IsPlaying(), m_doorController->GetTime()) : 0.0f;
  return SlotGeometry(slot, body, GetBodyOrientation(), doors, open);
}

// These four work the geometry out afresh from the current pose, so a result goes out of date as
// soon as the ship or its doors move.
mlVector3D gmActorDropShip::GetStandingPosition(int slot) const { return GetSlotPoints(slot).standing; }
mlVector3D gmActorDropShip::GetDropPosition(int slot) const { return GetSlotPoints(slot).drop; }
mlVector3D gmActorDropShip::DoorPosition(int slot) const { return GetSlotPoints(slot).door; }
mlQuaternion gmActorDropShip::GetDropOrientation(int slot) const { return GetSlotPoints(slot).orientation; }

mlVector3D gmActorDropShip::GetBodyPosition() const {
  if (m_bodyNode != nullptr) return GetAnimationActor()->GetWorldSpacePosition(m_bodyNode);
  return GetPosition();
}

mlQuaternion gmActorDropShip::GetBodyOrientation() const {
  if (m_bodyNode != nullptr) return GetAnimationActor()->GetWorldSpaceOrientation(m_bodyNode);
  // Without a body node the tilt exists just in m_bodyRotation, so it is combined here with the
  // actor's yaw.
  return GetOrientation() * m_bodyRotation;
}

mlQuaternion gmActorDropShip::NeutralBodyRotation() const {
  if (m_bodyNode != nullptr && m_bodyNode->neutral != nullptr) return m_bodyNode->neutral->transform.GetRotation();
  return mlQuaternionIdentity;
}

void gmActorDropShip::WriteBodyRotation() {
  if (m_bodyNode != nullptr) m_bodyNode->transform.SetRotation(m_bodyRotation);
}

void gmActorDropShip::ApplyRollAndPitch(bool withPitch) {
  // The rotation is rebuilt from the neutral pose each time, so tilts do not pile up and any
  // wobble from the last frame is discarded. Roll is applied before pitch, and swapping them would
  // give another pose.
  m_bodyRotation = NeutralBodyRotation() * mlQuaternion(mlAxis::X, m_roll.value);
  if (withPitch) m_bodyRotation = m_bodyRotation * mlQuaternion(mlAxis::Y, m_pitch.value);
  WriteBodyRotation();
}

// --- Flight ---

void gmActorDropShip::FlyToPosition(const mlVector3D& destination, bool stopAtEnd) {
  m_followingPath = true;
  m_stopping = false;
  m_stopAtEnd = stopAtEnd;
  m_destination = destination;
  const mlVector3D p0 = GetPosition();
  const float d = std::sqrt((destination - p0).MagnitudeSquared());
  const mlVector3D f = GetOrientation().TransformVectorX();
  // The second point lies half the distance straight ahead, so the ship leaves along its present
  // heading before curving: for a destination 100 units away it is 50 units in front. The
  // destination is passed twice, as the third and fourth points.
  if (m_path != nullptr) m_path->Start(p0, p0 + f * (0.5f * d), destination, destination);
}

void gmActorDropShip::SetDesiredHeading(bool on, float heading) {
  // The desired heading is followed by HoverBranch alone, since a ship on a path steers by the
  // path. The changed limits sit in the heading channel itself and so apply on a path too, until a
  // call with `on` false restores them.
  if (on) {
    m_headingTracking = true;
    m_desiredHeading = heading;
    m_heading.maxAcceleration = c_trackingAccelerationFactor * c_max_d2heading;
    m_heading.maxRate = c_trackingRate;
  } else {
    m_headingTracking = false;
    m_heading.maxAcceleration = c_max_d2heading;
    m_heading.maxRate = gmDropShipMotionChannel::c_noLimit;
  }
}

// The wobble turns the body without going through the channels, so their values can differ from
// the visible pose. This copies the pose into them and clears the rates.
void gmActorDropShip::SynchMotionParameters() {
  m_heading.value = mlEulerAnglesFromQuaternion(GetOrientation()).z;
  const mlEulerAngles body = mlEulerAnglesFromQuaternion(m_bodyRotation);
  m_pitch.value = body.y;
  m_roll.value = body.x;
  for (gmDropShipMotionChannel* channel : {&m_heading, &m_pitch, &m_roll}) {
    channel->rate = 0.0f;
    channel->acceleration = 0.0f;
  }
}

void gmActorDropShip::UpdateMovement(float dt) {
  if (m_lostPower) {
    UpdateLostPowerMotion(dt);
    return;
  }
  // A ship that is stopping still has m_followingPath set, so m_stopping has to be tested as well
  // to send it to the hover code.
  if (m_stopping || !m_followingPath || m_path == nullptr)
    HoverBranch(dt);
  else
    PathBranch(dt);
}

void gmActorDropShip::PathBranch(float dt) {
  // The ship aims at a point further along the path the higher its cruise speed is.
  const float lookahead = c_lookaheadFactor * m_cruiseSpeed;
  mlVector3D position = GetPosition();
  const mlVector3D target = m_path->UpdateTarget(position, GetOrientation(), lookahead);
  mlVector3D dir = target - position;
  if (dir.NormaliseSafe()) {
    m_heading.StepAngle(std::atan2(dir.y, dir.x), dt);
    // The actor gets yaw alone. Climbing shows in the direction of motion, and roll and pitch are
    // put on the body node further down.
    SetOrientation(mlQuaternion(mlAxis::Z, m_heading.value));
    const mlTransform frame(GetOrientation(), position, 1.0f);
    mlVector3D local = frame.TransformPointInverse(target);
    // Removing the sideways part in the ship's own frame leaves a direction straight ahead but
    // still climbing or sinking towards the target. Blending it with the direct line ties the
    // motion to the nose and limits sideways drift.
    local.y = 0.0f;
    mlVector3D flat = frame.TransformPoint(local) - position;
    flat.NormaliseSafe();
    mlVector3D blend = flat * c_flatWeight + dir * c_directionWeight;
    if (blend.NormaliseSafe()) {
      const mlQuaternion wanted = mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(blend));
      m_motionDirection = mlQuaternionInterpolate(c_directionBlend, m_motionDirection, wanted, 0);
    }
    m_velocity = m_motionDirection.TransformVectorX() * m_speed.value;
    position = position + m_velocity * dt;
    SetPosition(position);
    const float roll = std::clamp(c_rollFactor * m_path->CurvatureXY(position, GetOrientation()), -c_maxRoll, c_maxRoll);
    m_roll.Step(roll, dt);
    const float turn = std::clamp(c_turnSlowFactor * std::fabs(m_heading.rate), 0.0f, 1.0f);
    // Turning costs up to half the speed: at a cruise speed of 20 the ship aims for 20 when flying
    // straight, 15 at a turn value of 0.5 and 10 at 1.
    m_speed.Step(m_cruiseSpeed * (0.5f + 0.5f * (1.0f - turn)), dt);
    // The pitch follows the speed rate that the step above has just updated, so the two lines have
    // to stay in this order.
    m_pitch.Step(std::clamp(c_maxPitch * c_pitchPerSpeedRate * m_speed.rate, -c_maxPitch, c_maxPitch), dt);
    ApplyRollAndPitch(true);
  }
  // The path counts as flown when its end is reached and the ship is within twice the lookahead of
  // the current point: with a lookahead of 10 that is 20 units, since 4 x 10 x 10 is 20 squared.
  if (m_path->ReachedEnd() && (position - m_path->CurrentPoint()).MagnitudeSquared() < 4.0f * lookahead * lookahead) {
    // Both outcomes hand the ship to HoverBranch. With m_stopping the path flag stays set, and
    // that keeps the wobble from starting.
    if (m_stopAtEnd)
      m_stopping = true;
    else
      m_followingPath = false;
  }
}

void gmActorDropShip::HoverBranch(float dt) {
  if (m_headingTracking) {
    m_heading.StepAngle(m_desiredHeading, dt);
  } else {
    // Without a heading to follow, the acceleration opposes the present turn in proportion to its
    // rate, so the rotation dies away smoothly instead of stopping dead. The angle is then wrapped
    // by the next line.
    m_heading.StepWithAcceleration(std::clamp(-m_heading.rate, -c_max_d2heading, c_max_d2heading), dt);
    m_heading.value = mlAngleNormalise(m_heading.value);
  }
  SetOrientation(mlQuaternion(mlAxis::Z, m_heading.value));
  // Leftover speed is braked along the last direction of motion, which may differ from the way the
  // nose points.
  if (m_speed.value > 0.0f) {
    m_speed.Step(0.0f, dt);
    m_velocity = m_motionDirection.TransformVectorX() * m_speed.value;
    SetPosition(GetPosition() + m_velocity * dt);
  }
  m_roll.Step(0.0f, dt);
  // The tilt scales with the braking as a share of the speed channel's largest acceleration, so it
  // returns to level once the speed has settled.
  const float pitch = std::clamp(c_maxPitch * c_brakePitchFactor * m_speed.acceleration / m_speed.maxAcceleration,
                                 -c_maxPitch, c_maxPitch);
  m_pitch.Step(pitch, dt);
  ApplyRollAndPitch(true);
  if (m_followingPath) return;
  // The wobble waits until the ship stands still, so it does not mix with the braking tilt.
  if (m_speed.value > 0.0f) return;
  // Wrapping the time at one full period of the cosine keeps the number small without a visible
  // jump.
  m_wobbleTime = std::fmod(m_wobbleTime + dt, m_wobblePeriod);
  m_wobbleAngle = m_wobbleAmplitude * std::cos(m_wobbleFrequency * m_wobbleTime);
  m_wobbleWeight = std::clamp(m_wobbleWeight + c_wobbleFadeRate * dt, 0.0f, 1.0f);
  m_wobbleAxisAngle = mlAngleNormalise(m_wobbleAxisAngle + m_wobbleAxisRate * dt);
  const mlVector3D axis = mlQuaternion(mlAxis::Z, m_wobbleAxisAngle).TransformVectorX();
  // This blends from the rotation ApplyRollAndPitch has just rebuilt, so it must come after that
  // call. The weight fades in from its last value, which keeps the start of the wobble gentle.
  m_bodyRotation = mlQuaternionInterpolate(m_wobbleWeight, m_bodyRotation, mlQuaternion(axis, m_wobbleAngle), 0);
  WriteBodyRotation();
}

void gmActorDropShip::UpdateLostPowerMotion(float dt) {
  m_timer += dt;
  // A ship that hits nothing on its way down still explodes once this time has passed.
  if (m_timer > c_lostPowerTime) {
    if (!m_exploding) StartDeath();
    return;
  }
  // Roll and pitch go on turning at the rates the ship had when power failed, a little slower on
  // each call, instead of being steered towards a target.
  m_roll.rate *= c_tumbleDamping;
  m_roll.value += m_roll.rate * dt;
  m_pitch.rate *= c_tumbleDamping;
  m_pitch.value += m_pitch.rate * dt;
  ApplyRollAndPitch(true);
  // The creature's measured velocity keeps the ship's momentum; a ship without a tracked creature keeps its
  // own last velocity.
  gmCreatureBase* creature = GetCreature();
  const mlVector3D carried = creature != nullptr && creature->GetMotion() != nullptr ? creature->GetVelocity() : m_velocity;
  m_velocity = carried - mlVectorZ * (c_fallGravity * dt);
  SetPosition(GetPosition() + m_velocity * dt);
}

void gmActorDropShip::UpdateThrusters() {
  float power[c_thrusterCount];
  ThrusterPowers(m_speed.rate, m_heading.rate, m_roll.rate, power);
  const mlVector3D position = GetBodyPosition();
  const mlQuaternion orientation = GetBodyOrientation();
  for (int i = 0; i < c_thrusterCount; ++i) {
    gmDropShipThruster* thruster = m_thrusters[i];
    if (thruster == nullptr) continue;
    thruster->SetPower(power[i]);
    thruster->Place(position, orientation);
    // Just the front and underside thrusters, the first six rows of the table, have their impact
    // updated.
    if (i < 6) thruster->UpdateImpact();
    thruster->SetRadius(c_thrusterTable[i].radius);
  }
}

// --- Death ---

void gmActorDropShip::TakeOnExplosion() {
  // A controller that is already there ends the call, so the explosion is not registered twice on
  // a ship that is used again. Without an explosion setup or its source the ship dies without
  // flying debris.
  if (m_explodeController != nullptr || s_setupData == nullptr || s_setupData->m_explosionSetup == nullptr ||
      s_setupData->m_explosionSetup->source == nullptr)
    return;
  anAnimationActor* actor = GetAnimationActor();
  if (actor == nullptr) return;
  actor->RegisterAnimation(s_setupData->m_explosionSetup->source);
  // The controller is looked up by name because the stored index was taken from a model that did
  // not have this animation registered.
  m_explodeController = dynamic_cast<gmAnimationControllerDismember*>(
      actor->GetController(qorString(gmActorDropShipStaticData::c_explodeController)));
}

void gmActorDropShip::StartDeath() {
  using namespace gmActorDropShipImpl;
  for (gmDropShipThruster* thruster : m_thrusters)
    if (thruster != nullptr) thruster->Explode();
  EnableCollision(false);
  GetShadowSprites().SetEnabled(false);
  EnableShapes(false);
  // The timer was counting the fall and is restarted here to count the explosion.
  m_timer = 0.0f;
  m_exploding = true;
  // The explosion's controller is fetched first, then initialised and started; the limb velocities
  // further down are set after that.
  TakeOnExplosion();
  if (m_explodeController != nullptr) {
    m_explodeController->Initialise();
    StartAnim(Anim_Explode, 0.0f, false);
  }
  if (gmCreatureBase* creature = GetCreature(); creature != nullptr) {
    // The pickup is spawned for whatever creature the actor has, while the callback goes just to a
    // drop ship creature.
    creature->SpawnPickup();
    if (auto* ship = dynamic_cast<gmCreatureDropShip*>(creature); ship != nullptr) ship->ActorDeathStartedCallback();
  }
  if (m_explodeController != nullptr) {
    for (int i = 0; i < m_explodeController->GetLimbCount(); ++i) {
      // The vertical part is drawn from 0 to 1, so no debris starts downwards. Should all three
      // draws be too small to normalise, the piece goes straight up.
      mlVector3D d(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(0.0f, 1.0f));
      if (!d.NormaliseSafe()) d = mlVectorZ;
      const mlVector3D v(c_debrisSpeedXY * d.x, c_debrisSpeedXY * d.y, c_debrisSpeedZ * d.z);
      m_explodeController->SetLimbVelocity(i, v);
      // The spin is a multiple of the velocity, so faster pieces also turn faster, each about its
      // own line of flight.
      m_explodeController->SetLimbAngularVelocity(i, v * c_debrisSpin);
    }
  }
  // An update of zero seconds applies the new controller to the model at once without moving the
  // animation on.
  if (anAnimationActor* actor = GetAnimationActor(); actor != nullptr && m_explodeController != nullptr)
    actor->UpdateAnimation(0.0f);
  PlayDeathSounds();
}

void gmActorDropShip::PlayDeathSounds() {
  using namespace gmActorDropShipImpl;
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  // The position is taken once, so delayed sounds play where the ship was when it exploded, even
  // if it has moved on.
  const mlVector3D at = GetPosition();
  for (const DeathSound& sound : c_delayedDeathSounds)
    player->PlayVoiceDelayed(sound.id, at, sound.delay, true, c_deathSoundPriority, false, false);
  for (gmSoundID id : c_immediateDeathSounds) player->PlayVoice(id, at, true, c_deathSoundPriority, false, false);
}

void gmActorDropShip::StartFallToDeath() {
  // Collision has to be on for the fall, because hitting the world is what normally sets the
  // explosion off through DoHandleWorldCollision.
  EnableCollision(true);
  m_lostPower = true;
  m_timer = 0.0f;
  // A ship on a path keeps its turning rates and tumbles on with them. A hovering one takes over
  // its visible pose with the rates at zero, so the fall begins without a jump.
  if (!m_followingPath) SynchMotionParameters();
}
