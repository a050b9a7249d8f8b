// Immediate debug drawing of collision models, in wireframe or solid, through the registered collision
// debug drawer, and the colours of the collision debug displays.
#pragma once
#include "graphics/device/GX_Color.h"

class gxSceneNode;
class plCollisionModel;
class plCollisionModelMeshAxisAligned;

extern const gxColor c_heightMapColor;
extern const gxColor c_faceColor;
extern const gxColor c_normalsColor;
extern const gxColor c_edgeColor;
extern const gxColor plColor_DefaultWireFrame;
extern const gxColor plColor_DefaultSolidGeo;

// The colour of the wireframe drawing that follows.
void plCollisionSceneRender_SetWireFrameColor(const gxColor& colour);
// The model's x-y extents in red at the height of its centre, then its outline in the colour.
void plRenderCollisionModel_AsWireFrame(const plCollisionModel& model, const gxColor& colour);
// Boxes as six solid faces; meshes, cylinders and capsules as wireframe in the colour; anything else as
// wireframe in the default wireframe colour.
void plRenderCollisionModel_AsSolidGeo(const plCollisionModel& model, const gxColor& colour);

// An axis-aligned mesh model of the triangles under the node, in the node's space, or null when there are
// none. The node's geometry stays changed: slivers dropped, re-stripped in strips of at most 20 vertices.
plCollisionModelMeshAxisAligned* plCreateCollisionModelMeshAxisAligned(gxSceneNode* node);
