/*
 * Moves an iceberg along a chain of linked command nodes and releases creatures from it at the
 * start and at nodes carrying the respawn hint. The constructor reads the settings, registers the
 * berg with a shared renderer and tries to create its collision object; DoInitialise then puts it
 * on its first node and spawns the first creatures. From there each update steers towards the
 * current node, picks a random link on arrival and copies the transform to the collision object.
 * The transform is the source for rendering, collision and spawning, so it is set before creatures
 * are placed.
 */
#include "game/enemies/others/GM_CreatureIceBerg.h"

#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelMesh.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/others/GM_IceBergRenderer.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "sound/game/GM_SoundRandom.h"

gmCreatureIceBerg::gmCreatureIceBerg(const dbObject* object) : gmCreatureBase(object, c_creatureType), m_spawner(object) {
  if (object != nullptr) {
    // -1 stands for no link, and DoInitialise then looks up no node, which leaves the berg at its
    // placement.
    m_moveToNodeID = gmGetLinkBrindleID(*object, c_moveToNodeField, -1);
    m_speed = gmGetBrindleData(*object, c_speedField, c_defaultSpeed);
    const int type = dbUtil::GetEnum(object, qorString(c_visualTypeField), 0);
    // The renderer keeps one model per type in an array of three.
    if (type < 0 || type >= VisualType_Count) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCreatureIceBerg: object %u (%s) has \"VisualType\" %d; it must be 0, 1 or 2\n",
          static_cast<unsigned int>(object->GetId()), object->GetTypeName().c_str(), type));
      qorFatalErrorMinimal();
    }
    m_visualType = static_cast<VisualType>(type);
  }
  gmIceBergRenderer* renderer = gmIceBergRenderer::GetInstance();
  // The first berg to be built creates the renderer and later ones share it. Without a scene tree
  // it stays unattached here, and DoInitialise attaches it once a tree exists.
  if (renderer == nullptr) {
    renderer = new gmIceBergRenderer;
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance(); tree != nullptr)
      tree->AttachNode(renderer, gmManagedNodeType_IncidentalScene);
  }
  renderer->RegisterIceBerg(this);
  gmCollisionSceneManager* scenes = gmCollisionSceneManager::GetInstance();
  plCollisionSceneDynamic* dynamic = scenes != nullptr ? scenes->GetCollisionSceneDynamic() : nullptr;
  // The model depends on the visual type, so this has to follow the range check above. A null
  // scene or model is tolerated, and the berg then moves without collision.
  const plCollisionModelMesh* model = renderer->GetIceBergCollisionModel(m_visualType);
  if (dynamic != nullptr && model != nullptr)
    m_collisionObject =
        dynamic->CreateObject(*model, plCollisionManager::GetMaterial(gmCollisionEntityName::c_strMovingPlatform), true);
  if (m_collisionObject == nullptr)
    qorPlatformOutputDebugString("gmCreatureIceBerg: no dynamic collision scene, or no room in it; this berg has no collision\n");
  // The renderer draws a berg from its construction on, and its collision is active from the start: until
  // the berg is spawned both stand where it was placed, not at the world's origin, where a level's player
  // may well stand.
  if (const gmInitialCreatureData* data = GetInitialData(); data != nullptr) {
    m_transform.SetTranslation(data->GetPosition());
    m_transform.SetRotation(data->GetOrientation());
  }
  if (m_collisionObject != nullptr) {
    m_collisionObject->SetPosition(GetPosition());
    m_collisionObject->SetOrientation(GetOrientation());
    m_collisionObject->Teleport();
  }
}

int gmCreatureIceBerg::Id() const { return GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1; }

gmCreatureIceBerg::~gmCreatureIceBerg() {
  // The renderer is looked up again and may be null by now; if it exists, it must drop its entry
  // for this berg before the object goes.
  if (gmIceBergRenderer* renderer = gmIceBergRenderer::GetInstance(); renderer != nullptr) renderer->UnregisterIceBerg(this);
}

void gmCreatureIceBerg::Startup(const dbObject* object) {
  // The spawner's links are resolved before the base startup; SpawnCritters later walks the list
  // they belong to.
  if (object != nullptr) m_spawner.ResolveLinks(object, this);
  gmCreatureBase::Startup(object);
}

gmCommandNode* gmCreatureIceBerg::RandomLink(gmCommandNode* node) {
  const int n = node->GetNumLinks();
  // A node without links is its own successor, so a berg at a dead end keeps a valid target and
  // stays there.
  if (n <= 0) return node;
  // Scaling the draw by the link count gives an index without a modulo: with 3 links a draw of
  // 30000 gives 90000 / 65536 = 1. Any draw below 65536 stays below n.
  const unsigned int pick = (static_cast<unsigned int>(gmSoundRandom::Draw()) * static_cast<unsigned int>(n)) / 65536u;
  return node->GetLinkN(static_cast<int>(pick));
}

void gmCreatureIceBerg::DoInitialise() {
  gmCreatureBase::DoInitialise();
  if (gmIceBergRenderer* renderer = gmIceBergRenderer::GetInstance(); renderer != nullptr)
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance(); tree != nullptr)
      tree->AttachNode(renderer, gmManagedNodeType_Creature);
  if (const gmInitialCreatureData* data = GetInitialData(); data != nullptr) {
    // The placement is only a starting point: if a first node is found, its position and
    // orientation replace it further down.
    m_transform.SetTranslation(data->GetPosition());
    m_transform.SetRotation(data->GetOrientation());
  }
  if (m_collisionObject != nullptr) {
    m_collisionObject->SetPosition(GetPosition());
    m_collisionObject->SetActive(true);
  }
  if (m_moveToNodeID != -1) m_currentNode = gmCommandNodeSystem::FindNode(m_moveToNodeID);
  if (m_currentNode != nullptr) {
    m_transform.SetTranslation(m_currentNode->GetPosition());
    m_transform.SetRotation(m_currentNode->GetOrientation());
    // The berg already stands on this node, so its target becomes one of the links. With no links
    // the node stays the target, and the first update counts as an arrival.
    if (m_currentNode->GetNumLinks() > 0) m_currentNode = RandomLink(m_currentNode);
  }
  // This comes last because the creatures are placed at the berg's final position.
  SpawnCritters();
}

void gmCreatureIceBerg::Update(float dt) { UpdateMovement(dt); }

void gmCreatureIceBerg::UpdateMovement(float dt) {
  if (gmCommandNode* node = m_currentNode; node != nullptr) {
    mlVector3D d = node->GetPosition() - GetPosition();
    // The update that detects arrival only chooses the next node; the berg starts towards it in
    // the following one, unless the respawn jump below moves it.
    if (d.MagnitudeSquared() < c_arrivalSquared) {
      m_currentNode = RandomLink(node);
      // The hint is read from the node just reached, not from the one chosen next.
      const bool respawn = node->HasHintType(c_respawnNode);
      // A dead end of hint 0x8000 arrives at every update: its line only once.
      if (m_currentNode != node || m_reportedNode != node) {
        m_reportedNode = node;
        // The position is taken before the jump below, so the line shows where the berg arrived.
        const mlVector3D at = GetPosition();
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmCreatureIceBerg %d: arrives at node %d at (%.2f, %.2f, %.2f)%s; next node %d\n", Id(),
            static_cast<int>(node->GetID()), at.x, at.y, at.z, respawn ? ", jumps on and spawns" : "",
            static_cast<int>(m_currentNode->GetID())));
      }
      if (respawn) {
        // The berg is put on the next node at once and the creatures appear there, not where it
        // arrived. At a dead end the next node is the same one, so it spawns again in place.
        m_transform.SetTranslation(m_currentNode->GetPosition());
        SpawnCritters();
      }
    } else if (d.NormaliseSafe()) {
      // NormaliseSafe has turned d into a unit vector, so the step is speed times time: 4 units a
      // second over 0.05 s moves it 0.2 units. Orientation isn't touched.
      m_transform.SetTranslation(GetPosition() + d * (m_speed * dt));
    }
  }
  if (m_collisionObject != nullptr) {
    // The collision object is updated after the movement and also when there is no node, so it
    // matches the transform at the end of each update.
    m_collisionObject->SetPosition(GetPosition());
    m_collisionObject->SetOrientation(GetOrientation());
  }
}

void gmCreatureIceBerg::SpawnCritters() {
  int spawned = 0;
  for (const gmCreatureSpawnerUtil::Data* entry : m_spawner.GetList()) {
    // The limit applies to one call and counts only creatures really spawned. With a limit of 2
    // and a list of alive, dead, unused, unused, the living one is skipped, the dead one and the
    // first unused one are spawned, and the last is left.
    if (spawned >= m_spawnLimit) break;
    gmCreatureBase* c = entry->creature;
    if (c == nullptr) continue;
    // A dead creature is taken down so that it can be used again; the status test after it decides
    // whether that made it available.
    if (c->GetStatus() == Status_Dead) {
      c->Kill(false);
      c->Uninitialise();
    }
    if (c->GetStatus() != Status_Uninitialised) continue;
    if (gmInitialCreatureData* data = c->GetInitialData(); data != nullptr) {
      // The placement data is overwritten before the spawn call, so that a creature which reads it
      // while initialising, as the berg itself does, appears on the berg.
      data->SetPosition(GetPosition());
      data->SetOrientation(GetOrientation());
    }
    gmCreatureSystem::SpawnCreatureForced(c, nullptr, false);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCreatureIceBerg %d: spawns creature %d at (%.2f, %.2f, %.2f)\n", Id(),
        c->GetInitialData() != nullptr ? c->GetInitialData()->GetObjectID() : -1, GetPosition().x, GetPosition().y,
        GetPosition().z));
    if (c->IsOfCreatureType(c_aiTypes))
      if (auto* ai = dynamic_cast<gmCreatureAI*>(c); ai != nullptr) ai->SetStateFlag(c_stateArriving);
    ++spawned;
  }
  // The event is triggered at the end of each call, even if the list was empty or no creature
  // could be spawned.
  m_spawner.TriggerFinishedEvent();
}
