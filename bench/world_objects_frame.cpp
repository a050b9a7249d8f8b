// A frame of a level's world objects at their busiest: 64 automatic doors, 32 lifts and 64 switches gathered
// by the in-game incidental scene over animated prototypes, the doors opening and closing as player 0 walks
// to and fro along their row, the lifts called again whenever they stand, the switches offering their prompt;
// the animations' step, the scene's update and its cull, timed over 300 frames. Median and worst beside the
// console's frame of 33.4 ms.
#include "animation/AN_AnimationManager.h"
#include "bench/BN_FrameTimes.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionModelBox.h"
#include "files/data/DB_QuaternionData.h"
#include "files/data/DB_VectorData.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/world/GM_IncidentalObjectLift.h"
#include "game/world/incidental/GM_IncidentalSceneInGame.h"
#include "graphics/scene/GX_System.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_DataObjects.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tools/animation/TL_WalkerScene.h"
#include "tests/support/TS_RecordingDevice.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double kConsoleFrameMs = 33.4;
constexpr int kDoors = 64;
constexpr int kLifts = 32;
constexpr int kSwitches = 64;
constexpr int kFrames = 300;

// In each line the second word names the entry and the third names its parent, with "-" for the
// root. The clip's last word must match a node's name, here Leaf, which is also the
// TranslatingNode given to the objects below.
const char* const kDoorFigure =
    "SceneNode Door - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Door Door 0 0 0 0 1\n"
    "SceneNode Leaf AnimProto_Door 0 0 0 0 1\n"
    "anAnimationSourceSet DoorMoves Door 0 0 0 0 1\n"
    "Clip Open DoorMoves 0 0 0 0 1 lift 1 0 0 1 3 joint Leaf\n";
// The switch node hangs under Platform_NULL, the joint the Rise clip moves, so it is carried along
// with the platform.
const char* const kLiftFigure =
    "SceneNode Lift - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Lift Lift 0 0 0 0 1\n"
    "SceneNode Platform_NULL AnimProto_Lift 0 0 0 0 1\n"
    "SceneNode switchNode_0 Platform_NULL 1 1 0 0 1\n"
    "anAnimationSourceSet LiftMoves Lift 0 0 0 0 1\n"
    "Clip Rise LiftMoves 0 0 0 0 1 lift 1 0 0 0.2 5 joint Platform_NULL\n";
const char* const kSwitchFigure =
    "SceneNode Lever - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Lever Lever 0 0 0 0 1\n"
    "SceneNode LeverSwitch AnimProto_Lever 0 0 1 0 1\n"
    "anAnimationSourceSet LeverMoves Lever 0 0 0 0 1\n"
    "Clip Pull LeverMoves 0 0 0 0 1 pitch 1 0 0 0.5 60 joint LeverSwitch\n";


// The figure's animated model, as the prototype file's writer reads it.
gxSceneNode* ReadFigure(const char* figure) {
  // The text goes through a full round trip: parsed, written out in serialised form in memory,
  // then read back into nodes, so no figure files are needed on disk.
  std::string error;
  tl::WalkerScene walker(tl::ParseSceneDescription(figure, error));
  ts::SerialiserReader reader(walker.Write(false), false);
  return gxInternal_CreateSceneNodeFromSerialiser(*reader);
}

void AddPrototype(gmIncidentalScene& scene, const char* name, const char* figure) {
  gmIncidentalPrototype p;
  p.name = name;
  p.scene = ReadFigure(figure);
  // Each prototype gets the same box, 2 x 2 across and 1 high, with its origin at the middle of
  // the base.
  p.collisionModel = new plCollisionModelBox(mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 1.0f));
  scene.AddPrototype(p);
}

}  // namespace

int main() {
  gxSystem::StartupInternal();
  anAnimationManager::Startup(512, 64, 64);
  plCollisionManager::Startup(512, 256, 1024, gmCollisionMaterial::c_count + 4);
  gmCollisionMaterial::CreateAll();
  gmCollisionSceneManager::Startup();
  gmEventSystem::Startup();
  // The graphics library's shutdown takes the device down with it.
  tsRecordingDevice& device = *new tsRecordingDevice;
  // The player creature is built with this node, so it is declared outside the block and outlives
  // the player manager's Clear.
  gxSceneNode playerScene;
  {
    // The block makes the scene, the database and the cull walk go out of scope before the
    // libraries below are shut down.
    gmIncidentalSceneInGame scene;
    scene.Startup();
    AddPrototype(scene, "Door", kDoorFigure);
    AddPrototype(scene, "Lift", kLiftFigure);
    AddPrototype(scene, "Lever", kSwitchFigure);
    dbDatabase db;
    // One counter serves all three kinds, so ids never repeat: doors take 1 to 64, lifts 65 to 96,
    // switches 97 to 160.
    std::uint16_t id = 1;
    // Every object gets the same set of fields whatever its type; only type, prototype, id and
    // position differ. The prototype string has to match a name given to AddPrototype above.
    const auto add = [&](const char* type, const char* prototype, float x, float y) {
      auto* o = new dbObject;
      o->SetTypeName(type);
      o->SetId(id);
      ts::AddString(*o, "Prototype", prototype);
      ts::AddString(*o, "TranslatingNode", "Leaf");
      ts::AddFloat(*o, "Radius", 5.0f);
      ts::AddLong(*o, "ObjectIdentifier", id);
      ts::AddLong(*o, "Levels", 3);
      ts::AddDataElement<dbVectorData, mlVector3D>(*o, "Position", &dbVectorData::SetDataVector, mlVector3D(x, y, 0.0f));
      ts::AddDataElement<dbQuaternionData, mlQuaternion>(*o, "Rotation", &dbQuaternionData::SetDataQuaternion,
                                                         mlQuaternionIdentity);
      ts::AddFloat(*o, "Scale", 1.0f);
      db.AddObject(o);
      ++id;
    };
    // The three rows run side by side along x: doors from 0 to 252, lifts from 0 to 248 at y = 10,
    // switches from 0 to 252 at y = -3.
    for (int i = 0; i < kDoors; ++i) add("IncidentalObjectAutomaticDoor", "Door", 4.0f * i, 0.0f);
    for (int i = 0; i < kLifts; ++i) add("IncidentalObjectLift", "Lift", 8.0f * i, 10.0f);
    for (int i = 0; i < kSwitches; ++i) add("IncidentalObjectSwitch", "Lever", 4.0f * i, -3.0f);
    scene.Gather(db);
    // Must be set before the timing starts, since the timed code uses player 0 without a null
    // check.
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, playerScene, 0, mlVector3DZero, 0.0f, 1.0f));
    // A fixed step, independent of the measured time, so a slow host simulates the same motion as
    // a fast one.
    const float dt = 1.0f / 30.0f;
    int frame = 0;
    ts::CullWalk walk(device);
    const std::vector<double> times = bnSortedFrameTimes(
        [&] {
          // The player paces the row of doors; a lift that stands is called again.
          const float along = static_cast<float>(frame++ % 128);
          // A triangle wave of 128 frames, 2 units a frame: frame 63 gives x = 126, frame 64 the
          // far end at 128 (door 32), frame 65 is back at 126, and frame 128 starts again from 0.
          gmPlayerManager::GetPlayerCreature(0)->Teleport(mlVector3D(2.0f * (along < 64 ? along : 128 - along), 0, 0));
          // The cast picks the lifts out of the mixed list, and only idle ones are called, so a
          // lift under way is left to finish. This scan and the teleport are part of the timed
          // work.
          for (int i = 0; i < scene.StreamlinedObjectCount(); ++i)
            if (auto* lift = dynamic_cast<gmIncidentalObjectLift*>(scene.StreamlinedObject(i));
                lift != nullptr && lift->liftState == gmIncidentalObjectLift::State_Idle)
              lift->ContextCallback(nullptr);
          // Animations step first and the cull comes last, so the cull works on poses and objects
          // already advanced for this frame.
          anAnimationManager::Update(dt);
          scene.UpdateIncidentals(dt);
          // Both lists are emptied before the cull so that entries do not pile up from one frame
          // to the next.
          walk.list0.Clear();
          walk.list1.Clear();
          scene.Cull();
        },
        10, kFrames);
    // The total comes from the scene rather than the constants, so it shows whether all 160
    // objects were gathered.
    std::printf("world objects frame: %d world objects (%d doors, %d lifts, %d switches)\n",
                scene.StreamlinedObjectCount(), kDoors, kLifts, kSwitches);
    // The times come back in ascending order: the last is the worst, and the middle index gives
    // the median, which for 300 frames is entry 150, the upper of the two middle values.
    std::printf("frame (animations, update, cull): median %.3f ms, worst %.3f ms; the console's frame: %.1f ms "
                "(median %.2f%% of it)\n",
                times[times.size() / 2], times.back(), kConsoleFrameMs, 100.0 * times[times.size() / 2] / kConsoleFrameMs);
    // The player and the scene are released while the collision, animation and event systems they
    // were set up under are still running.
    gmPlayerManager::Clear();
    scene.Shutdown();
  }
  // Shutdown runs in the reverse order of the startup calls at the top.
  gmEventSystem::Shutdown();
  gmCollisionSceneManager::Shutdown();
  plCollisionManager::Shutdown();
  anAnimationManager::Shutdown();
  gxSystem::Shutdown();
  return 0;
}
