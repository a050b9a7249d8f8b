// The console device's geometry: it makes and deletes vertex and geometry sets, turns triangle lists into
// the strip records the packet builder reads, tests a geometry set's box against the guard band and calls
// its packet from the display list. The program hands these operations to the device at start-up.
#pragma once

class gxFaceSet;
class gxGeometrySet;
class mlMatrix4x4;
class mlVector3D;

// Gives the device its geometry operations (gxPS2Internal_SetGeometryOperations).
void gxPS2_RegisterGeometryOperations();

// A new strip face set: every whole triangle of the list a strip of three; trailing indices dropped.
gxFaceSet* ConvertFaceSetToTriangleStripFormat(gxFaceSet& faceSet);


// box[0] the lowest corner, box[1] the extent. clip: some corner lies outside the guard band; cull: all
// eight corners lie beyond one plane.
void gxPS2Internal_BoundingBoxVsGuardbandFrustumTest(const mlVector3D* box, bool& clip, bool& cull,
                                                     const mlMatrix4x4& modelToClip);
