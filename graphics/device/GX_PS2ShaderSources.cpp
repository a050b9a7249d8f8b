/*
 * Defines the clip status, material colour, light state and texture matrix, and gives each a
 * shader context source built on its address; both matrices start as identity.
 */
#include "graphics/device/GX_PS2ShaderSources.h"

int g_clipStatus = 0;
gxColor g_materialState;
gxPS2Internal_LightState g_lightState;
mlMatrix4x4 g_worldToCamera = mlMatrix4x4Identity;
mlMatrix4x4 g_textureTransform = mlMatrix4x4Identity;

gxShaderContextSource<int> g_transformStateSource_clipStatus(&g_clipStatus);
gxShaderContextSource<gxColor> g_materialStateSource_materialDiffuse(&g_materialState);
gxShaderContextSource<gxPS2Internal_LightState> g_materialStateSource_lightState(&g_lightState);
gxShaderContextSource<mlMatrix4x4> g_transformStateSource_texture(&g_textureTransform);
