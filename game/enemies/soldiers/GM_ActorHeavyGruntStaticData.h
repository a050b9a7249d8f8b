// What every heavy soldier's body shares, on top of the soldiers' type data: the indices of its four limb
// chains' controllers ("RightLeg", "LeftLeg", "RightArm", "LeftArm"), of their effectors' controllers and
// nodes ("RAnkle", "LAnkle", "RWrist", "LWrist"), of its chest, pelvis and feet, and of the nodes its laser
// ("RForeArm") and its two shoulder launchers ("LUpperArm", "RUpperArm") fire from; -1 for a name its figure
// lacks. Also the controllers that bend its legs (the hips, each thigh and shin) onto sloping ground.
#pragma once
#include "game/actors/actors/GM_ActorTypeStaticData.h"

#include <cstdint>

class gmActorHeavyGruntStaticData : public gmActorTypeStaticData {
 public:
  static constexpr int c_limbCount = 4;
  // The hips, then the right thigh and shin, then the left thigh and shin.
  static constexpr int c_legBoneCount = 5;

  gmActorHeavyGruntStaticData(const char* typeName, const char* prototypeName, const char* sourceSetName,
                              const char* mixerSourceSet, const gmAnimData* animTable, int animCount)
      : gmActorTypeStaticData(typeName, prototypeName, sourceSetName, mixerSourceSet, animTable, animCount) {}

  std::int16_t m_ikControllers[c_limbCount] = {-1, -1, -1, -1};
  std::int16_t m_effectorControllers[c_limbCount] = {-1, -1, -1, -1};
  std::int16_t m_effectorNodes[c_limbCount] = {-1, -1, -1, -1};
  std::int16_t m_upperBodyNode = -1;
  std::int16_t m_pelvisNode = -1;
  std::int16_t m_leftFootNode = -1;
  std::int16_t m_rightFootNode = -1;
  std::int16_t m_laserFireNode = -1;
  std::int16_t m_leftShoulderFireNode = -1;
  std::int16_t m_rightShoulderFireNode = -1;
  std::int16_t m_legBoneControllers[c_legBoneCount] = {-1, -1, -1, -1, -1};
};
