// A point on an arc round a centre, shared by the goals that circle their opponent: the offset lengthened or
// shortened by up to the variation and turned about Z by an angle in the range (two draws, in that order).
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureAI;

// The height is the centre's with `keepCentreHeight`, else the creature's.
mlVector3D gmRandomPositionOnArc(const gmCreatureAI* creature, const mlVector3D& centre, const mlVector3D& offset,
                                 mlVector2D angleRange, float lengthVariation, bool keepCentreHeight);
