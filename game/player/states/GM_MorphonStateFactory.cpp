/*
 * Builds the movement state for an index as a fresh object that the caller owns; nothing is
 * cached, so two calls with one index give two separate states. Each constructor gets the address
 * of the same shared data, and a state may keep it, as the air states' base does, so the data must
 * outlive the states. Building also acts on that data: the dash and the air states register
 * animations with its host, and the air states' base sets the applied gravity.
 */
#include "game/player/states/GM_MorphonStateFactory.h"

#include "game/player/states/GM_MorphonStateCar.h"
#include "game/player/states/GM_MorphonStateDash.h"
#include "game/player/states/GM_MorphonStateDoubleJump.h"
#include "game/player/states/GM_MorphonStateFall.h"
#include "game/player/states/GM_MorphonStateFerronisRagdoll.h"
#include "game/player/states/GM_MorphonStateFerronisRecover.h"
#include "game/player/states/GM_MorphonStateFlightFlip.h"
#include "game/player/states/GM_MorphonStateGlide.h"
#include "game/player/states/GM_MorphonStateGlideFall.h"
#include "game/player/states/GM_MorphonStateHover.h"
#include "game/player/states/GM_MorphonStateHoverBoard.h"
#include "game/player/states/GM_MorphonStateIdle.h"
#include "game/player/states/GM_MorphonStateJetBike.h"
#include "game/player/states/GM_MorphonStateJump.h"
#include "game/player/states/GM_MorphonStateLook.h"
#include "game/player/states/GM_MorphonStateMelee.h"
#include "game/player/states/GM_MorphonStatePoweredGlide.h"
#include "game/player/states/GM_MorphonStateRagdoll.h"
#include "game/player/states/GM_MorphonStateRun.h"
#include "game/player/states/GM_MorphonStateSkid.h"
#include "game/player/states/GM_MorphonStateSuspended.h"
#include "game/player/states/GM_MorphonStateTractorBeam.h"
#include "game/player/states/GM_MorphonStateTransformInAir.h"
#include "game/player/states/GM_MorphonStateTransformToRobot.h"
#include "game/player/states/GM_MorphonStateTransformToVehicle.h"
#include "game/player/states/GM_MorphonStateTurret.h"
#include "game/player/states/GM_MorphonStateWalk.h"
#include "game/player/states/GM_MorphonStateWarpIn.h"
#include "game/player/states/GM_MorphonStateWarpOut.h"

std::unique_ptr<gmMorphonState> gmMorphonStateFactory::Make(int index, gmMorphonData& data) {
  // The indices are fixed by the states that name a successor by number, so renumbering a case
  // means changing those constants as well.
  switch (index) {
    case 0:
      return std::make_unique<gmMorphonStateIdle>(&data);
    case 1:
      return std::make_unique<gmMorphonStateWalk>(&data);
    case 2:
      return std::make_unique<gmMorphonStateRun>(&data);
    case 3:
      return std::make_unique<gmMorphonStateJump>(&data);
    case 4:
      return std::make_unique<gmMorphonStateDoubleJump>(&data);
    case 5:
      return std::make_unique<gmMorphonStateFall>(&data);
    // The dash asks for this index through its c_stateSkid when its time is up.
    case 6:
      return std::make_unique<gmMorphonStateSkid>(&data);
    case 7:
      return std::make_unique<gmMorphonStateMelee>(&data);
    case 8:
      return std::make_unique<gmMorphonStateCar>(&data);
    case 9:
      return std::make_unique<gmMorphonStateLook>(&data);
    case 10:
      return std::make_unique<gmMorphonStateRagdoll>(&data);
    case 11:
      return std::make_unique<gmMorphonStateFerronisRagdoll>(&data);
    // The car's c_stateTransformToRobot holds this same number.
    case 12:
      return std::make_unique<gmMorphonStateTransformToRobot>(&data);
    case 13:
      return std::make_unique<gmMorphonStateTransformToVehicle>(&data);
    // Indices 14 and 15 share one class and differ only in the flag passed first, so swapping the
    // two would swap their behaviour without a compile error.
    case 14:
      return std::make_unique<gmMorphonStateTransformInAir>(false, &data);
    case 15:
      return std::make_unique<gmMorphonStateTransformInAir>(true, &data);
    case 16:
      return std::make_unique<gmMorphonStateHover>(&data);
    case 17:
      return std::make_unique<gmMorphonStateGlide>(&data);
    case 18:
      return std::make_unique<gmMorphonStateGlideFall>(&data);
    case 19:
      return std::make_unique<gmMorphonStatePoweredGlide>(&data);
    case 20:
      return std::make_unique<gmMorphonStateFlightFlip>(&data);
    case 21:
      return std::make_unique<gmMorphonStateDash>(&data);
    // 23 stands before 22 here; the label decides, not the position.
    case 23:
      return std::make_unique<gmMorphonStateTurret>(&data);
    case 22:
      return std::make_unique<gmMorphonStateJetBike>(&data);
    case 24:
      return std::make_unique<gmMorphonStateHoverBoard>(&data);
    case 25:
      return std::make_unique<gmMorphonStateFerronisRecover>(&data);
    case 26:
      return std::make_unique<gmMorphonStateTractorBeam>(&data);
    case 27:
      return std::make_unique<gmMorphonStateWarpIn>(&data);
    case 28:
      return std::make_unique<gmMorphonStateWarpOut>(&data);
    case 29:
      return std::make_unique<gmMorphonStateSuspended>(&data);
    // Negative indices and those from 30 up end here, so the caller has to test the result before
    // using it.
    default:
      return nullptr;
  }
}
