// Writes the collision data that scene and game files carry, for tests and fuzz seeds: "CollModel" blocks
// (with the model type before them, as collision nodes store it) and the physics bodies' data, in either
// form of the serialiser. Header-only, over plain floats.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <cstddef>
#include <string>

namespace ts {

struct CollModelData {
  int version = 1;
  float centre[3] = {0.0f, 0.0f, 0.0f};
  float radius = 1.0f;
  float rebound = 0.0f;
  float friction = 0.0f;
  bool hasRadii = true;  // boxes append their radii
  float radii[3] = {1.0f, 1.0f, 1.0f};
  // Cylinders and capsules append their own version, axis, radius and half length.
  bool hasCylinder = false;
  int cylinderVersion = 1;
  float axis[3] = {0.0f, 0.0f, 1.0f};
  float cylinderRadius = 1.0f;
  float cylinderHalfLength = 1.0f;
  // Meshes append their own version and, for version 2, a strip count (strips written by the caller's
  // data are not made here: a count above 0 claims strips the block does not hold).
  bool hasMesh = false;
  int meshVersion = 2;
  int stripCount = 0;
};

// A cylinder's or capsule's block data.
inline CollModelData CylinderData(float radius, float halfLength) {
  CollModelData m;
  m.hasRadii = false;
  m.hasCylinder = true;
  m.cylinderRadius = radius;
  m.cylinderHalfLength = halfLength;
  m.radius = radius + halfLength;
  return m;
}

inline void WriteFloats(SerialiserWriter& w, const float* values, int count) {
  for (int i = 0; i < count; ++i) w.Float(values[i]);
}

// Starts a line of a block's content at the block's depth (the text form indents with tabs).
inline SerialiserWriter& Line(SerialiserWriter& w, int depth) {
  return w.Text(std::string(static_cast<std::size_t>(depth), '\t'));
}

// "( " and the floats and " )" on one line, as the engine writes vectors: a text value is read up to the
// whitespace after it, so the closing bracket stands apart.
inline void WriteVector(SerialiserWriter& w, int depth, const float* values, int count) {
  Line(w, depth).Text("( ");
  WriteFloats(w, values, count);
  w.Text(" )").NewLine();
}

// The block at the given depth of nesting (0 at the top of the file).
inline void WriteCollModel(SerialiserWriter& w, const CollModelData& m, int depth = 0) {
  const int in = depth + 1;
  w.BeginBlock("CollModel");
  Line(w, in).Text("Version\t").Int(m.version).NewLine();
  Line(w, in).Text("center: (");
  WriteFloats(w, m.centre, 3);
  w.Text(" )").NewLine();
  Line(w, in).Text("Radius: ").Float(m.radius).NewLine();
  Line(w, in).Text("Rebound: ").Float(m.rebound).NewLine();
  Line(w, in).Text("Friction: ").Float(m.friction).NewLine();
  if (m.hasRadii) {
    Line(w, in).Text("radii: (");
    WriteFloats(w, m.radii, 3);
    w.Text(" )").NewLine();
  }
  if (m.hasCylinder) {
    Line(w, in).Text("Version\t").Int(m.cylinderVersion).NewLine();
    Line(w, in).Text("axis: (");
    WriteFloats(w, m.axis, 3);
    w.Text(" )").NewLine();
    Line(w, in).Text("cylinderRadius: ").Float(m.cylinderRadius).NewLine();
    Line(w, in).Text("cylinderHalfLength: ").Float(m.cylinderHalfLength).NewLine();
  }
  if (m.hasMesh) {
    Line(w, in).Text("Version\t").Int(m.meshVersion).NewLine();
    if (m.meshVersion == 2) w.Label("stripCount: ").Int(m.stripCount).NewLine();
  }
  w.EndBlock();
}

// The model type labelled "modelType", then the model's block.
inline std::string CollModelFile(bool binary, int modelType, const CollModelData& m) {
  SerialiserWriter w(binary);
  w.Label("modelType").Int(modelType).NewLine();
  WriteCollModel(w, m);
  return w.Bytes();
}

struct BodyData {
  int versions[3] = {3, 3, 3};  // particle, dynamic body, full body
  float mass = 1.0f;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // stored x, y, z, w
  float velocity[3] = {0.0f, 0.0f, 0.0f};
  float maxSpeed = 3.4028235e37f;
  float force[3] = {0.0f, 0.0f, 0.0f};
  float centreOfMassOffset[3] = {0.0f, 0.0f, 0.0f};
  float angularVelocity[3] = {0.0f, 0.0f, 0.0f};
  float inertia[3] = {1.0f, 1.0f, 1.0f};
  float maxAngularSpeed = 200.0f;
  float angularDamping = 0.0f;
  float torque[3] = {0.0f, 0.0f, 0.0f};
  float angularMomentum[3] = {0.0f, 0.0f, 0.0f};
};

// The body kinds, each writing its base's data first.
enum BodyKind { kParticle = 0, kDynamicBody = 1, kFullBody = 2 };

// One block "Body" holding the data of the kind given.
inline std::string BodyFile(bool binary, BodyKind kind, const BodyData& b) {
  SerialiserWriter w(binary);
  w.BeginBlock("Body");
  Line(w, 1).Text("Version\t").Int(b.versions[0]).NewLine();
  Line(w, 1).Float(b.mass).NewLine();
  WriteVector(w, 1, b.position, 3);
  WriteVector(w, 1, b.orientation, 4);
  WriteVector(w, 1, b.velocity, 3);
  Line(w, 1).Float(b.maxSpeed).NewLine();
  WriteVector(w, 1, b.force, 3);
  if (kind >= kDynamicBody) {
    Line(w, 1).Text("Version\t").Int(b.versions[1]).NewLine();
    WriteVector(w, 1, b.centreOfMassOffset, 3);
    WriteVector(w, 1, b.angularVelocity, 3);
    WriteVector(w, 1, b.inertia, 3);
    Line(w, 1).Float(b.maxAngularSpeed).NewLine();
    Line(w, 1).Float(b.angularDamping).NewLine();
    WriteVector(w, 1, b.torque, 3);
  }
  if (kind >= kFullBody) {
    Line(w, 1).Text("Version\t").Int(b.versions[2]).NewLine();
    WriteVector(w, 1, b.angularMomentum, 3);
  }
  w.EndBlock();
  return w.Bytes();
}

}  // namespace ts
