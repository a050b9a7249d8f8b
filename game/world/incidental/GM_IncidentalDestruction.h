// What the destruction logics share: the shell's random draws, the mass and radius of a piece, the frame
// limits at the game's rate.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

class gmIncidentalObject;
class gmIncidentalPrototype;
class gmIncidentalScene;
class gxSceneNode;

namespace gmIncidentalDestruction {

// An integer below k from the shared generator ((r × k) / 65536 of its top 16 bits).
int DrawBelow(int k);
// Between a and b from one unit draw.
float DrawBetween(float a, float b);
// Per axis, z first, then y, then x.
mlVector3D DrawBetween(const mlVector3D& a, const mlVector3D& b);
// The mass of the record's body; without one its prototype's "Mass" (1.0 when that is 0).
float PieceMass(const gmIncidentalObject& record, const gmIncidentalScene& scene);
// The radius of the bounding volume of the record's node; a whole-prototype piece its bounds' half diagonal.
float PieceRadius(const gmIncidentalObject& record, const gmIncidentalScene& scene);
// `seconds` at the game's target frame rate, in whole frames.
int FramesFor(float seconds);
// One of the prototype's pre-broken models, drawn at random; null for a prototype without them.
gxSceneNode* DrawBrokenModel(const gmIncidentalPrototype* prototype);
// Where a child of a broken model flies from: its own placement combined with the record's.
mlTransform PieceTransform(const gxSceneNode& child, const gmIncidentalObject& record);
// The line that says how the record broke ("bursts" or "crumbles") and into how many pieces.
void SayBroken(const gmIncidentalObject& record, const gmIncidentalPrototype* prototype, const char* how, int pieces);
// Sets the record's translation and rotation from its body.
void FollowBody(gmIncidentalObject& record);

}  // namespace gmIncidentalDestruction
