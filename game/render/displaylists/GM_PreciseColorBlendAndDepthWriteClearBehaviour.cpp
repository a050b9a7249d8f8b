/*
 * Keeps regulated depth writes off while an effect group draws, and hands that behaviour out over
 * a subtree. PreRender and PostRender are a pair working on the same render option, and both do
 * nothing when there is no regulated environment.
 */
#include "game/render/displaylists/GM_PreciseColorBlendAndDepthWriteClearBehaviour.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_SceneNode.h"

void gmPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(gxSceneNode& node) {
  if (dynamic_cast<gxxEffectGroup*>(&node))
    node.SetRenderBehaviour(new gmPreciseColorBlendAndDepthWriteClearBehaviour, kBehaviourBound);
  // The recursion goes on below an effect group too, so nested groups each get an object of their
  // own.
  for (gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) ApplyToEffectGroups(*child);
}

void gmPreciseColorBlendAndDepthWriteClearBehaviour::PreRender() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
}

void gmPreciseColorBlendAndDepthWriteClearBehaviour::PostRender() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
