// The collision strip record and the strip scene's block of the collision scene file: labels, the
// fixed-point coding of vertices and the limits a reader holds the data to. Shared by the reader, the
// writers, the tests, the sample-world tool and the fuzz seeds.
#pragma once

namespace plCollisionStripFormat {

// One strip: material index (-1 for none), centre, half extent, position count, then x, y, z per vertex.
constexpr int kNoMaterial = -1;
constexpr const char* kPositionCountLabel = "positionCount: ";
// Binary sizes: a vector is three little-endian floats, a vertex three little-endian 16-bit values.
constexpr int kVectorBytes = 12;
constexpr int kVertexBytes = 6;

// Fixed-point coding: a coordinate is 32768 + 32767 x (offset from the centre / R), clamped to +-R.
constexpr float kCodeMiddle = 32768.0f;
constexpr float kCodeReach = 32767.0f;
constexpr float kDefaultFixedPointRadius = 256.0f;

// The "CollSceneStrips" block body, before the nested block of strips and the traversal grid.
constexpr int kVersion = 1;
constexpr const char* kVersionLabel = "version: ";
constexpr const char* kFixedPointRadiusLabel = "fixedPointRadius: ";
constexpr const char* kStripCountLabel = "strip count: ";
// A scene strip's triangles are clipped into a scratch array of this many records, so a scene strip holds
// at most two positions more.
constexpr int kSceneTriangleArraySize = 200;
constexpr int kMaximumScenePositions = kSceneTriangleArraySize + 2;

}  // namespace plCollisionStripFormat
