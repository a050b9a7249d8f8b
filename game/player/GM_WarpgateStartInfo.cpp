/*
 * Works out where the player robot starts by finding the warp gate it last used. The first
 * function passes the creature system's first creature to the second, which reads the gate number
 * and directory from the progress data, walks the creature chain to the first gate that matches
 * both, and derives the pose from that gate. Both outputs are written whether or not a gate is
 * found, so callers need not preset them.
 */
#include "game/player/GM_WarpgateStartInfo.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"

gmPositionable* g_cutsceneReferencePos = nullptr;

namespace gmWarpgateStartInfoImpl {
// Episode 3's alternative directory holds no gate to open until the episode is done.
constexpr int kEpisodeWithClosedAlternative = 3;
}  // namespace gmWarpgateStartInfoImpl

gmCreatureWarpGate* gmMorphonCreature_ComputeWarpgateStartInfo(mlVector3D& position, mlQuaternion& orientation,
                                                               bool spawn) {
  return gmMorphonCreature_ComputeWarpgateStartInfoFrom(gmCreatureSystem::GetFirstCreature(), position,
                                                        orientation, spawn);
}

gmCreatureWarpGate* gmMorphonCreature_ComputeWarpgateStartInfoFrom(gmCreatureBase* first, mlVector3D& position,
                                                                   mlQuaternion& orientation, bool spawn) {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  const gmMetaGameEpisodeData* episodeData = gmMetaGame::GetEpisodeData();
  const int episode = episodeData != nullptr ? episodeData->GetEpisode() : 0;
  // These defaults stand when there is no progress data: the search is then for gate 0 of the
  // ordinary directory.
  bool alternative = false;
  int lastEpisode = 0;
  int lastGate = 0;
  bool used = false;
  if (progress != nullptr) {
    // A game with no episode (the front end's) has no alternative directory to start in.
    alternative = episode >= 0 && progress->GetUseAlternativeEpisodeDirectory(episode);
    // This holds back just the opening of the gate; the start pose is still taken from it.
    if (alternative && episode == gmWarpgateStartInfoImpl::kEpisodeWithClosedAlternative &&
        !progress->IsEpisodeCompleted(episode))
      spawn = false;
    progress->GetLastWarpGateUsed(lastEpisode, lastGate, used);
  }
  gmCreatureWarpGate* gate = nullptr;
  for (gmCreatureBase* creature = first; creature != nullptr; creature = creature->GetNext()) {
    // Other kinds of creature are passed over by type first; the cast then gives access to the
    // gate's own number and directory, and a null result is skipped too.
    if (!creature->IsOfCreatureType(gmCreatureWarpGate::c_creatureType)) continue;
    auto* candidate = dynamic_cast<gmCreatureWarpGate*>(creature);
    if (candidate == nullptr || candidate->IsAlternativeDirectory() != alternative ||
        candidate->GetGateNumber() != lastGate)
      continue;
    gate = candidate;
    break;
  }
  if (gate == nullptr) {
    orientation = mlQuaternionIdentity;
    position = mlVector3DZero;
    return nullptr;
  }
  orientation = gate->GetOrientation();
  // The offset runs along the gate's own X axis, turned into the world by the orientation set just
  // above. A gate at (10, 0, 0) with the identity orientation gives (24, 0, 0).
  position = gate->GetPosition() + orientation.TransformVectorX() * c_warpgateStartDistance;
  if (spawn) gate->SpawnAtGate();
  return gate;
}
