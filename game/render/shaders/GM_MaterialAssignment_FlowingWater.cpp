/*
 * Sets up scrolling water on the ocean-water base, whose inherited Update turns the flow vector
 * stored here into the texture offset.
 */
#include "game/render/shaders/GM_MaterialAssignment_FlowingWater.h"

#include "files/data/DB_Util.h"
#include "game/render/shaders/GM_ShaderGroup.h"

gmMaterialAssignment* gmMaterialAssignment_FlowingWater::CreationMethod() {
  return new gmMaterialAssignment_FlowingWater;
}

void gmMaterialAssignment_FlowingWater::GatherParameters(dbObject& object) {
  gmMaterialAssignment_Water::GatherParameters(object);
  GatherFlow(object);
  // With the defaults, (0, -1) becomes about (0, -0.1), so over Update's period of 10 the offset
  // stays within one unit.
  m_flowDirection = mlVector2D(m_flowDirection.x * m_flowSpeed, m_flowDirection.y * m_flowSpeed);
  m_renderLater = dbUtil::Get(&object, "RenderLater", false);
  m_reflectionTexture = GetEffectTexture(dbUtil::Get(&object, "ReflectionTexture", qorString()));
}

void gmMaterialAssignment_FlowingWater::AssignShaders(gxSceneNode& node) {
  AttachWaterShaders(node, m_renderLater ? 18 : 17, gmShaderGroup_WorldEffects, "gmShader_FlowingWater");
}
