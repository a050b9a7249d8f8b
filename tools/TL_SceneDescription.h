// A scene written from a short description, in the text and the binary serialiser form of the same content:
// what the sample disc's scene files and the scene tests and fuzz seeds are made from. One node a line:
// class, name, parent ("-" for the root), position, heading about +Z in degrees, scale and class data.
// Header-only, so that the generator program needs no engine library.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tl {

struct SceneDescriptionNode {
  std::string className;
  std::string name;
  std::string parent;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float headingDegrees = 0.0f;
  // "tilt DEGREES" straight after the scale: a turn about the node's own Y axis after its heading (a joint whose
  // X axis points down or up).
  float tiltDegrees = 0.0f;
  float scale = 1.0f;
  // "grid", "box", "ramp", "dome", "globe", "pane", "strip", "ring", "light", "softlight", "camera", "lod", "exporter", an instance's
  // prototype name, or empty.
  std::string shape;
  std::vector<float> shapeValues;
  // A mesh's look, from the words after its shape values: "texture NAME", "blend MODE" (a pixel-blend mode),
  // "opacity A", "specular R G B" (its material's specular colour, alpha 1; a red above 0 marks the surface
  // reflective, and its texture, the reflection put on it, replaces the lit colour instead of being shaded by
  // it), "unlit" (white vertex colours where the Sun would be baked in) and "receiver".
  std::string texture;
  int pixelBlend = 0;
  float opacity = 1.0f;
  bool hasSpecular = false;
  float specular[3] = {0.0f, 0.0f, 0.0f};
  bool unlit = false;
  // "receiver": the level's projected shadows fall on it (node attribute 0x10000, element attribute 0x20000).
  bool receivesShadows = false;
  // "grass": the level's grass rules may grow grass on it (node attribute 0x80000, element attribute 0x40000).
  bool grassCover = false;
  // "surface NAME": the scene material its collision strips take (empty: the shape's own).
  std::string surface;
  // "nocollision": drawn only; the collision world leaves it out (a flat patch a hair over the ground).
  bool noCollision = false;
  // "joint NAME": the figure joint a clip line moves (an animated figure's "Clip" lines).
  std::string joint;
  // "fires TYPE VALUE": the event type and value an event clip line fires.
  std::string eventType;
  std::string eventValue;
};

// The stored attributes that mark a shadow receiver: on the node and on each of its mesh elements.
constexpr std::uint32_t kReceiverNodeAttribute = 0x10000;
constexpr std::uint32_t kReceiverElementAttribute = 0x20000;
// And those of ground that grass may cover.
constexpr std::uint32_t kGrassNodeAttribute = 0x80000;
constexpr std::uint32_t kGrassElementAttribute = 0x40000;

// Lines that are empty or start with "#" are skipped; a line that does not parse gives `error`.
inline std::vector<SceneDescriptionNode> ParseSceneDescription(const std::string& text, std::string& error) {
  std::vector<SceneDescriptionNode> nodes;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    SceneDescriptionNode node;
    if (!(fields >> node.className) || node.className[0] == '#') continue;
    if (!(fields >> node.name >> node.parent >> node.position[0] >> node.position[1] >> node.position[2] >>
          node.headingDegrees >> node.scale)) {
      error = "line " + std::to_string(number) + ": expected class, name, parent, x y z, heading and scale";
      return {};
    }
    fields >> node.shape;
    if (node.shape == "tilt") {
      if (!(fields >> node.tiltDegrees)) {
        error = "line " + std::to_string(number) + ": tilt needs DEGREES";
        return {};
      }
      node.shape.clear();
      fields >> node.shape;
    }
    float value = 0.0f;
    while (fields >> value) node.shapeValues.push_back(value);
    fields.clear();
    std::string word;
    while (fields >> word) {
      bool ok = true;
      if (word == "texture") {
        ok = static_cast<bool>(fields >> node.texture);
      } else if (word == "blend") {
        ok = static_cast<bool>(fields >> node.pixelBlend);
      } else if (word == "opacity") {
        ok = static_cast<bool>(fields >> node.opacity);
      } else if (word == "specular") {
        ok = static_cast<bool>(fields >> node.specular[0] >> node.specular[1] >> node.specular[2]);
        node.hasSpecular = ok;
      } else if (word == "unlit") {
        node.unlit = true;
      } else if (word == "receiver") {
        node.receivesShadows = true;
      } else if (word == "grass") {
        node.grassCover = true;
      } else if (word == "surface") {
        ok = static_cast<bool>(fields >> node.surface);
      } else if (word == "nocollision") {
        node.noCollision = true;
      } else if (word == "joint") {
        ok = static_cast<bool>(fields >> node.joint);
      } else if (word == "fires") {
        ok = static_cast<bool>(fields >> node.eventType >> node.eventValue);
      } else {
        ok = false;
      }
      if (!ok) {
        error = "line " + std::to_string(number) + ": unknown or incomplete word \"" + word + "\"";
        return {};
      }
    }
    nodes.push_back(node);
  }
  if (nodes.empty()) error = "no nodes";
  return nodes;
}

// A line "Include FILE PARENT 0 0 0 0 1" stands for the nodes of another description, FILE, read by `read`
// (false: it cannot be read): its nodes take the line's place, those without a parent ("-") hanging under
// PARENT. Included files may include others, up to 8 deep. On a failure `error` names the file.
template <typename Read>
bool ExpandSceneIncludes(std::vector<SceneDescriptionNode>& nodes, const Read& read, std::string& error,
                         int depth = 0) {
  std::vector<SceneDescriptionNode> expanded;
  for (const SceneDescriptionNode& node : nodes) {
    if (node.className != "Include") {
      expanded.push_back(node);
      continue;
    }
    std::string text;
    if (depth >= 8 || !read(node.name, text)) {
      error = depth >= 8 ? "includes nest too deep at " + node.name : "cannot read the included " + node.name;
      return false;
    }
    std::vector<SceneDescriptionNode> included = ParseSceneDescription(text, error);
    if (!error.empty()) {
      error = node.name + ": " + error;
      return false;
    }
    if (!ExpandSceneIncludes(included, read, error, depth + 1)) return false;
    for (SceneDescriptionNode& part : included) {
      if (part.parent == "-") part.parent = node.parent;
      expanded.push_back(part);
    }
  }
  nodes = std::move(expanded);
  return true;
}

// An "Instance" line names in its shape a prototype scene of its own, "SHAPE.scene" beside the scene, read by
// `read` (false: it cannot be read). For what the tools build from the shapes themselves (collision, the
// navigation map), every instance's prototype nodes are appended after the scene's: each named
// "INSTANCE/NAME", the prototype's roots hanging under the instance, so that walking a part's parents places it
// by the instance's position, heading and scale. The instance lines stay. Prototypes may place instances of
// others, up to 8 deep. On a failure `error` names the prototype.
template <typename Read>
bool ExpandSceneInstances(std::vector<SceneDescriptionNode>& nodes, const Read& read, std::string& error,
                          int depth = 0) {
  const std::size_t count = nodes.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (nodes[i].className != "Instance") continue;
    const SceneDescriptionNode instance = nodes[i];
    std::string text;
    if (depth >= 8 || !read(instance.shape + ".scene", text)) {
      error = depth >= 8 ? "instances nest too deep at " + instance.shape
                         : "cannot read the prototype " + instance.shape + " of " + instance.name;
      return false;
    }
    std::vector<SceneDescriptionNode> parts = ParseSceneDescription(text, error);
    if (!error.empty()) {
      error = instance.shape + ": " + error;
      return false;
    }
    if (!ExpandSceneInstances(parts, read, error, depth + 1)) return false;
    for (SceneDescriptionNode& part : parts) {
      part.name = instance.name + "/" + part.name;
      part.parent = part.parent == "-" ? instance.name : instance.name + "/" + part.parent;
      nodes.push_back(part);
    }
  }
  return true;
}

// How a mesh's surface looks beyond the default white: the texture it names (empty: none), how many times
// the texture repeats across each face, its specular colour (red, green, blue, alpha), and whether it keeps
// its normals where the Sun would be baked into vertex colours (a material whose shader lights it, or bends
// the picture behind it by them, needs them).
struct MeshSurfaceLook {
  std::string texture;
  float textureRepeat = 1.0f;
  float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  bool keepNormals = false;
};

// Class data of node classes the scene writer does not know, supplied by the writer of a particular scene.
class SceneClassWriter {
 public:
  virtual ~SceneClassWriter() = default;
  // `depth`: the number of blocks the data is written inside. False when the class has no data.
  virtual bool WriteClassData(ts::SerialiserWriter& w, const SceneDescriptionNode& node, int depth) = 0;
  // The node's stored attributes.
  virtual std::uint32_t Attributes(const SceneDescriptionNode&) { return 0; }
  virtual MeshSurfaceLook MeshSurface(const SceneDescriptionNode&) { return {}; }
};

class SceneWriter {
 public:
  SceneWriter(const std::vector<SceneDescriptionNode>& nodes, bool binary, SceneClassWriter* classes = nullptr)
      : m_nodes(nodes), m_w(binary), m_binary(binary), m_classes(classes) {}

  // With `bake` and a light named "Sun", meshes carry the Sun's light in their vertex colours instead of
  // normals (the level draws them pre-lit): colour = light colour x (ambient + intensity x max(0, n . l)),
  // l the direction from the scene's origin to the Sun, n the normal turned by the headings above it.
  void SetBakeSun(bool bake) { m_bakeSun = bake; }
  static constexpr float kBakedAmbient = 0.45f;

  // The root (the first node) and, nested, every node naming it as parent, in the description's order.
  std::string Write() {
    if (!m_nodes.empty()) WriteNode(0);
    return m_w.Bytes();
  }

 private:
  // A line that starts with text rather than a label: indented like the block's labels.
  ts::SerialiserWriter& Line() { return m_w.Text(std::string(static_cast<std::size_t>(m_depth), '\t')); }

  void Vector(const float* values, int count) {
    m_w.Text("( ");
    for (int i = 0; i < count; ++i) m_w.Float(values[i]);
    m_w.Text(" )").NewLine();
  }

  void Version(int version) { Line().Text("Version\t").Int(version).NewLine(); }

  void WriteNode(std::size_t index) {
    const SceneDescriptionNode& node = m_nodes[index];
    m_w.BeginBlock(node.className, &node.name);
    ++m_depth;
    WriteClassData(node);
    if (!HoldsItsNodeData(node)) WriteNodeData(node);
    for (std::size_t child = 0; child < m_nodes.size(); ++child) {
      if (child != index && m_nodes[child].parent == node.name) {
        m_w.NewLine();
        WriteNode(child);
      }
    }
    --m_depth;
    m_w.EndBlock();
  }

  void WriteClassData(const SceneDescriptionNode& node) {
    if (WriteViewAndInstanceData(node)) return;
    if (node.className == "Scene") {
      // The colour a scene block carries and nobody reads: alpha 1, red 0.2, green 0.3, blue 0.4.
      const float fog[4] = {0.2f, 0.3f, 0.4f, 1.0f};
      m_w.Label("fogColor");
      Vector(fog, 4);
    } else if (node.className == "Light") {
      WriteLightData(node);
    } else if (node.className == "LightSoftImage") {
      WriteSoftImageLightData(node);
    } else if (node.className == "InformationNode") {
      WriteInformationData(node);
    } else if (node.className == "Mesh" || node.className == "MeshVertexBlend") {
      WriteMeshData(node);
    } else if (node.className == "MeshVertexTween") {
      WriteTweenData(node);
    } else if (m_classes != nullptr) {
      m_classes->WriteClassData(m_w, node, m_depth);
    }
  }

  // "light <intensity> <red> <green> <blue>".
  void WriteLightData(const SceneDescriptionNode& node) {
    const float colour[4] = {Value(node, 1, 1.0f), Value(node, 2, 1.0f), Value(node, 3, 1.0f), 1.0f};
    m_w.Label("intensity").Float(Value(node, 0, 1.0f)).NewLine();
    m_w.Label("color");
    Vector(colour, 4);
  }

  // "softlight <intensity> <red> <green> <blue> <version>": a spot light of the authoring tool looking at the
  // point 10 units along the node's parent's +X; version 1 unless given.
  void WriteSoftImageLightData(const SceneDescriptionNode& node) {
    Line().Text("Version\t").Int(static_cast<std::int32_t>(Value(node, 4, 1.0f))).NewLine();
    const float interest[3] = {10.0f, 0.0f, 0.0f};
    m_w.Label("softImageType").Int(2).NewLine();
    m_w.Label("active").Bool(true).NewLine();
    // A labelled vector ends with an empty line.
    m_w.Label("interestPosition");
    Vector(interest, 3);
    m_w.NewLine();
    m_w.Label("cone").Float(30.0f).NewLine();
    m_w.Label("spread").Float(5.0f).NewLine();
    m_w.Label("startFalloff").Float(1.0f).NewLine();
    m_w.Label("endFalloff").Float(20.0f).NewLine();
    WriteLightData(node);
  }

  // "exporter <version>": the facts the exporter writes about itself, version 2 unless given (version 1 has no
  // boolean dictionary). Keys in ascending byte order, as the engine writes them.
  void WriteInformationData(const SceneDescriptionNode& node) {
    const int version = static_cast<int>(Value(node, 0, 2.0f));
    Version(version);
    Dictionary("IntegerDictionary",
               {{"CoordinateSystemUpAxis", [this] { m_w.Int(2); }}, {"ExporterVersionNumber", [this] { m_w.Int(1); }}});
    Dictionary("StringDictionary", {{"CoordinateSystemString", [this] { m_w.String("right-handed, +Z up"); }},
                                    {"DocumentFilename", [this] { m_w.String("Sample.scene"); }},
                                    {"ExporterName", [this] { m_w.String("tl_scene_generator"); }},
                                    {"ExporterVersionString", [this] { m_w.String("1.0"); }}});
    if (version >= 2) {
      Dictionary("BooleanDictionary", {{"CoordinateSystemIsNative", [this] { m_w.Bool(true); }},
                                       {"ExporterIgnoreWindingOrder", [this] { m_w.Bool(false); }}});
    }
  }

  void Dictionary(const char* name, const std::vector<std::pair<std::string, std::function<void()>>>& entries) {
    m_w.BeginBlock(name);
    ++m_depth;
    for (const auto& [key, value] : entries) {
      Line().String(key);
      value();
      m_w.NewLine();
    }
    --m_depth;
    m_w.EndBlock();
  }

  // A tween of version 2 keeps its mesh surface, node data included, in a block before the keys.
  static bool HoldsItsNodeData(const SceneDescriptionNode& node) {
    return node.className == "MeshVertexTween" && TweenVersion(node) == 2;
  }
  static int TweenVersion(const SceneDescriptionNode& node) { return static_cast<int>(Value(node, 3, 3.0f)); }

  // A mesh (box, grid or ramp) whose 3 keys are its shape at scales 1, 2 and 3 about the node's origin, with
  // the shape's normals. The fourth shape value chooses version 2 (3 unless given).
  void WriteTweenData(const SceneDescriptionNode& node) {
    constexpr int kKeyCount = 3;
    const int version = TweenVersion(node);
    Line().Text("VertexTween Version\t").Int(version).NewLine();
    if (version == 2) {
      m_w.BeginBlock("meshSurface");
      ++m_depth;
      WriteMeshData(node);
      WriteNodeData(node);
      --m_depth;
      m_w.EndBlock();
    } else {
      WriteMeshData(node);
    }
    const MeshGeometry g = MeshShape(node);
    m_w.Label("keyCount").Int(kKeyCount).NewLine();
    m_w.BeginBlock("keyArray");
    ++m_depth;
    for (int key = 1; key < kKeyCount; ++key) {
      m_w.Label("key").Int(key).NewLine();
      for (int i = 0; i < g.Count(); ++i) {
        float position[3];
        for (int axis = 0; axis < 3; ++axis)
          position[axis] = g.positions[static_cast<std::size_t>(3 * i + axis)] * (key + 1);
        Line();
        Vector(position, 3);
      }
      for (int i = 0; i < g.Count(); ++i) {
        Line();
        Vector(&g.normals[static_cast<std::size_t>(3 * i)], 3);
      }
    }
    --m_depth;
    m_w.EndBlock();
  }

  // Cameras ("camera <near> <far> <field of view>"), instances (the prototype's name in place of a shape)
  // and LOD switchers ("lod <mask of each child>...").
  bool WriteViewAndInstanceData(const SceneDescriptionNode& node) {
    if (node.className == "Camera") {
      Line().Float(Value(node, 0, 1.0f)).Float(Value(node, 1, 10000.0f)).Float(Value(node, 2, 90.0f)).NewLine();
      return true;
    }
    if (node.className == "Instance") {
      Version(1);
      Line().Text("Prototype\t").String(node.shape).NewLine();
      return true;
    }
    if (node.className == "gxLODSwitcher") {
      m_w.BeginBlock("LODSwitcher");
      ++m_depth;
      Version(0);
      m_w.BeginBlock("LevelMasks");
      ++m_depth;
      m_w.Label("childCount").Int(static_cast<std::int32_t>(node.shapeValues.size())).NewLine();
      for (const float mask : node.shapeValues) m_w.Label("levelMask").Int(static_cast<std::int32_t>(mask)).NewLine();
      --m_depth;
      m_w.EndBlock();
      --m_depth;
      m_w.EndBlock();
      return true;
    }
    return false;
  }

  void WriteNodeData(const SceneDescriptionNode& node) {
    Version(4);
    // The heading about Z, then the tilt about the turned Y: (0, 0, sh, ch) * (0, st, 0, ct) as x, y, z, w.
    const float half = node.headingDegrees * 3.14159265358979f / 360.0f;
    const float halfTilt = node.tiltDegrees * 3.14159265358979f / 360.0f;
    const float sh = std::sin(half), ch = std::cos(half), st = std::sin(halfTilt), ct = std::cos(halfTilt);
    const bool tilted = node.tiltDegrees != 0.0f;
    const float rotation[4] = {tilted ? -sh * st : 0.0f, tilted ? ch * st : 0.0f, sh * ct, ch * ct};
    const bool noTranslation = node.position[0] == 0.0f && node.position[1] == 0.0f && node.position[2] == 0.0f;
    const bool noRotation = !tilted && rotation[2] == 0.0f && rotation[3] == 1.0f;
    const bool noScale = node.scale == 1.0f;
    if (m_binary) {
      const std::uint8_t mask = (noTranslation ? 1 : 0) | (noRotation ? 2 : 0) | (noScale ? 4 : 0);
      m_w.Char(static_cast<std::int8_t>(mask));
      if (!noTranslation) Vector(node.position, 3);
      if (!noRotation) Vector(rotation, 4);
      if (!noScale) m_w.Float(node.scale);
    } else {
      m_w.Label("position");
      Vector(node.position, 3);
      m_w.Label("rotation");
      Vector(rotation, 4);
      m_w.Label("scale").Float(node.scale).NewLine();
    }
    m_w.Label("detailLevel").Int(0).NewLine();
    m_w.Label("visibilityFactorNear").Float(-3.4028235e37f).NewLine();
    m_w.Label("visibilityFactorFar").Float(3.4028235e37f).NewLine();
    const std::uint32_t attributes = (m_classes != nullptr ? m_classes->Attributes(node) : 0) |
                                     (node.receivesShadows ? kReceiverNodeAttribute : 0) |
                                     (node.grassCover ? kGrassNodeAttribute : 0);
    m_w.Label("attributes").UInt(attributes).NewLine();
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    BoundingVolume(centre, ShapeRadius(node));
    BoundingVolume(centre, 3.4028235e37f);
  }

  // A mesh's geometry: one vertex set (positions, normals, one stage of texture coordinates) and one element
  // whose face set is a triangle list, with a default white surface.
  struct MeshGeometry {
    std::vector<float> positions, normals, coords;
    std::vector<std::uint16_t> indices;
    void Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
      positions.insert(positions.end(), {x, y, z});
      normals.insert(normals.end(), {nx, ny, nz});
      coords.insert(coords.end(), {u, v});
    }
    void Quad(int a, int b, int c, int d) {
      for (int i : {a, b, c, a, c, d}) indices.push_back(static_cast<std::uint16_t>(i));
    }
    void Triangle(int a, int b, int c) {
      for (int i : {a, b, c}) indices.push_back(static_cast<std::uint16_t>(i));
    }
    int Count() const { return static_cast<int>(positions.size() / 3); }
  };

  static MeshGeometry MeshShape(const SceneDescriptionNode& node) {
    MeshGeometry g;
    if (node.shape == "grid") {
      const int columns = static_cast<int>(Value(node, 0, 1.0f));
      const int rows = static_cast<int>(Value(node, 1, 1.0f));
      const float cell = Value(node, 2, 1.0f);
      for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
          g.Vertex((x - 0.5f * columns) * cell, (y - 0.5f * rows) * cell, 0.0f, 0, 0, 1, static_cast<float>(x),
                   static_cast<float>(y));
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
          const int at = y * (columns + 1) + x;
          g.Quad(at, at + 1, at + columns + 2, at + columns + 1);
        }
    } else if (node.shape == "box") {
      const float h = Value(node, 0, 0.5f);
      // Each face: its normal axis and sign; its four corners wound anticlockwise seen from outside.
      for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
          const int u = (axis + 1) % 3, v = (axis + 2) % 3;
          const int first = g.Count();
          const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
          for (int k = 0; k < 4; ++k) {
            float p[3], n[3] = {0, 0, 0};
            p[axis] = sign * h;
            p[u] = corners[k][0] * h * sign;
            p[v] = corners[k][1] * h;
            n[axis] = sign;
            g.Vertex(p[0], p[1], p[2], n[0], n[1], n[2], corners[k][0] > 0 ? 1.0f : 0.0f,
                     corners[k][1] > 0 ? 1.0f : 0.0f);
          }
          g.Quad(first, first + 1, first + 2, first + 3);
        }
      }
    } else if (node.shape == "ramp") {
      // A wedge standing on the node's origin ("ramp <width> <length> <height>"): the slope rises along +x,
      // a back face stands at the high end, a triangle closes each side; wound anticlockwise from outside.
      const float hw = 0.5f * Value(node, 0, 2.0f), hl = 0.5f * Value(node, 1, 4.0f), h = Value(node, 2, 1.0f);
      const float slope = std::sqrt(h * h + 4.0f * hl * hl);
      const float nx = -h / slope, nz = 2.0f * hl / slope;
      int first = g.Count();
      g.Vertex(-hl, -hw, 0, nx, 0, nz, 0, 0);
      g.Vertex(hl, -hw, h, nx, 0, nz, 1, 0);
      g.Vertex(hl, hw, h, nx, 0, nz, 1, 1);
      g.Vertex(-hl, hw, 0, nx, 0, nz, 0, 1);
      g.Quad(first, first + 1, first + 2, first + 3);
      first = g.Count();
      g.Vertex(hl, -hw, 0, 1, 0, 0, 0, 0);
      g.Vertex(hl, hw, 0, 1, 0, 0, 1, 0);
      g.Vertex(hl, hw, h, 1, 0, 0, 1, 1);
      g.Vertex(hl, -hw, h, 1, 0, 0, 0, 1);
      g.Quad(first, first + 1, first + 2, first + 3);
      first = g.Count();
      g.Vertex(-hl, -hw, 0, 0, -1, 0, 0, 0);
      g.Vertex(hl, -hw, 0, 0, -1, 0, 1, 0);
      g.Vertex(hl, -hw, h, 0, -1, 0, 1, 1);
      g.Triangle(first, first + 1, first + 2);
      first = g.Count();
      g.Vertex(-hl, hw, 0, 0, 1, 0, 0, 0);
      g.Vertex(hl, hw, h, 0, 1, 0, 1, 1);
      g.Vertex(hl, hw, 0, 0, 1, 0, 1, 0);
      g.Triangle(first, first + 1, first + 2);
    } else if (node.shape == "dome") {
      // A sphere seen from inside ("dome <radius> <rings> <segments>"), wound anticlockwise from its centre:
      // v runs from 0.01 at the top to 0.99 at the horizon and stays there below it, u once round.
      const float radius = Value(node, 0, 100.0f);
      const int rings = std::max(2, static_cast<int>(Value(node, 1, 8.0f)));
      const int segments = std::max(3, static_cast<int>(Value(node, 2, 16.0f)));
      constexpr float kPi = 3.14159265358979f;
      for (int ring = 0; ring <= rings; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        // Inside the texture's first and last rows, so that neither end wraps round to the other.
        const float v = 0.01f + 0.98f * std::min(1.0f, 2.0f * static_cast<float>(ring) / static_cast<float>(rings));
        for (int segment = 0; segment <= segments; ++segment) {
          const float around = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
          const float x = std::sin(polar) * std::cos(around), y = std::sin(polar) * std::sin(around);
          const float z = std::cos(polar);
          g.Vertex(radius * x, radius * y, radius * z, -x, -y, -z,
                   static_cast<float>(segment) / static_cast<float>(segments), v);
        }
      }
      for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
          const int at = ring * (segments + 1) + segment;
          g.Quad(at, at + segments + 1, at + segments + 2, at + 1);
        }
    } else if (node.shape == "globe") {
      // A sphere seen from outside ("globe <radius> <rings> <segments>"), wound anticlockwise from outside:
      // v runs from 0 at the top pole to 1 at the bottom pole, so that every band of the sphere shows its own
      // rows of the texture and a v scroll moves them over the whole globe; u once round.
      const float radius = Value(node, 0, 1.0f);
      const int rings = std::max(2, static_cast<int>(Value(node, 1, 8.0f)));
      const int segments = std::max(3, static_cast<int>(Value(node, 2, 16.0f)));
      constexpr float kPi = 3.14159265358979f;
      for (int ring = 0; ring <= rings; ++ring) {
        const float share = static_cast<float>(ring) / static_cast<float>(rings);
        const float polar = kPi * share;
        for (int segment = 0; segment <= segments; ++segment) {
          const float around = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
          const float x = std::sin(polar) * std::cos(around), y = std::sin(polar) * std::sin(around);
          const float z = std::cos(polar);
          g.Vertex(radius * x, radius * y, radius * z, x, y, z, static_cast<float>(segment) / static_cast<float>(segments),
                   share);
        }
      }
      for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
          const int at = ring * (segments + 1) + segment;
          g.Quad(at, at + 1, at + segments + 2, at + segments + 1);
        }
    } else if (node.shape == "pane") {
      // An upright pane ("pane <width> <height>") in the node's YZ plane, standing on its origin and facing -x.
      // It shows its texture from v 0 at its top edge to 1 at its bottom one and from u 0 at its left edge to 1
      // at its right one (seen from the front), unless two more values give the v of its top and bottom edges
      // and two more after them the u of its left and right edges: a pane can show one block of its texture,
      // such as one line of the words drawn into the front end's screen texture.
      const float hw = 0.5f * Value(node, 0, 1.0f), h = Value(node, 1, 1.0f);
      const float topV = Value(node, 2, 0.0f), bottomV = Value(node, 3, 1.0f);
      const float leftU = Value(node, 4, 0.0f), rightU = Value(node, 5, 1.0f);
      g.Vertex(0, hw, 0, -1, 0, 0, leftU, bottomV);
      g.Vertex(0, -hw, 0, -1, 0, 0, rightU, bottomV);
      g.Vertex(0, -hw, h, -1, 0, 0, rightU, topV);
      g.Vertex(0, hw, h, -1, 0, 0, leftU, topV);
      g.Quad(0, 1, 2, 3);
    } else if (node.shape == "strip") {
      // An upright strip ("strip <width> <height> <top v> <bottom v> <top v> <bottom v>") standing and facing as
      // a pane, in two halves side by side: the left half shows the texture's whole width between the first two
      // v, the right half between the last two. A line of words written across two rows of the texture, the
      // right row carrying on in the left one, reads along it as one line twice the texture's width.
      const float hw = 0.5f * Value(node, 0, 2.0f), h = Value(node, 1, 1.0f);
      for (int half = 0; half < 2; ++half) {
        const float left = half == 0 ? hw : 0.0f, right = half == 0 ? 0.0f : -hw;
        const float topV = Value(node, 2 + 2 * static_cast<std::size_t>(half), 0.0f);
        const float bottomV = Value(node, 3 + 2 * static_cast<std::size_t>(half), 1.0f);
        const int first = g.Count();
        g.Vertex(0, left, 0, -1, 0, 0, 0, bottomV);
        g.Vertex(0, right, 0, -1, 0, 0, 1, bottomV);
        g.Vertex(0, right, h, -1, 0, 0, 1, topV);
        g.Vertex(0, left, h, -1, 0, 0, 0, topV);
        g.Quad(first, first + 1, first + 2, first + 3);
      }
    } else if (node.shape == "ring") {
      // A flat ring ("ring <inner radius> <outer radius> <segments>") about the node's origin in its XZ plane,
      // seen from both sides: the HUD's sights, which the game turns a quarter about z to face the camera.
      // Three or four segments make a triangle or a diamond.
      // A fourth value other than 0 lays it flat in the XY plane, facing up: the front-end room's rings.
      // Around the ring u runs from 0 to 1; across it v runs from a fifth value (0) at the inner edge to a sixth
      // (1) at the outer edge, so that a ring can show one band of rows of its texture. A seventh value (1) is
      // the number of times the texture's width goes round: a line of words on a narrow band keeps its letters'
      // shape when the texture repeats round a long circumference instead of stretching once round it.
      const float inner = Value(node, 0, 0.4f), outer = Value(node, 1, 0.5f);
      const float innerV = Value(node, 4, 0.0f), outerV = Value(node, 5, 1.0f);
      const float repeats = std::max(1.0f, std::round(Value(node, 6, 1.0f)));
      const int segments = std::max(3, static_cast<int>(Value(node, 2, 24.0f)));
      const bool flat = Value(node, 3, 0.0f) != 0.0f;
      for (int segment = 0; segment <= segments; ++segment) {
        const float around = 2.0f * 3.14159265358979f * static_cast<float>(segment) / static_cast<float>(segments);
        const float c = std::cos(around), s = std::sin(around);
        const float u = repeats * static_cast<float>(segment) / static_cast<float>(segments);
        if (flat) {
          g.Vertex(inner * c, inner * s, 0, 0, 0, 1, u, innerV);
          g.Vertex(outer * c, outer * s, 0, 0, 0, 1, u, outerV);
        } else {
          g.Vertex(inner * c, 0, inner * s, 0, -1, 0, u, innerV);
          g.Vertex(outer * c, 0, outer * s, 0, -1, 0, u, outerV);
        }
      }
      // Wound both ways: the prediction reticle and the sniper sight turn it to face the camera from opposite
      // sides.
      for (int segment = 0; segment < segments; ++segment) {
        g.Quad(2 * segment, 2 * segment + 2, 2 * segment + 3, 2 * segment + 1);
        g.Quad(2 * segment, 2 * segment + 1, 2 * segment + 3, 2 * segment + 2);
      }
    }
    return g;
  }

  void ArrayBlock(const char* name, const std::vector<float>& values, int perLine) {
    m_w.BeginBlock(name);
    ++m_depth;
    for (std::size_t i = 0; i < values.size(); i += static_cast<std::size_t>(perLine)) {
      Line();
      for (int k = 0; k < perLine; ++k) m_w.Float(values[i + static_cast<std::size_t>(k)]);
      m_w.NewLine();
    }
    --m_depth;
    m_w.EndBlock();
  }

  void Colour(const char* label, float r, float g, float b, float a) {
    const float values[4] = {r, g, b, a};
    m_w.Label(label);
    Vector(values, 4);
  }

  void RenderStateGroup(int pixelBlend = 0, int textureBlend = 0) {
    m_w.BeginBlock("RenderStateGroup");
    ++m_depth;
    Version(2);
    m_w.Label("PixelBlend").Int(pixelBlend).NewLine();
    m_w.Label("TextureBlend").Int(textureBlend).NewLine();
    for (const char* label : {"TextureClamp", "TextureFlip", "TextureFilter", "CullMode"})
      m_w.Label(label).Int(0).NewLine();
    --m_depth;
    m_w.EndBlock();
  }

  const SceneDescriptionNode* FindSun() const {
    for (const SceneDescriptionNode& n : m_nodes)
      if (n.className == "Light" && n.name == "Sun") return &n;
    return nullptr;
  }

  // The heading of the node and every node above it, in radians.
  float WorldHeading(const SceneDescriptionNode& node) const {
    float degrees = node.headingDegrees;
    const SceneDescriptionNode* at = &node;
    for (int guard = 0; guard < 64; ++guard) {
      const SceneDescriptionNode* parent = nullptr;
      for (const SceneDescriptionNode& n : m_nodes)
        if (n.name == at->parent && &n != at) parent = &n;
      if (parent == nullptr) break;
      degrees += parent->headingDegrees;
      at = parent;
    }
    return degrees * 3.14159265f / 180.0f;
  }

  // The baked colours (r, g, b, a per vertex) of a mesh's normals.
  std::vector<float> BakedColours(const SceneDescriptionNode& node, const SceneDescriptionNode& sun,
                                  const std::vector<float>& normals) const {
    float l[3] = {sun.position[0], sun.position[1], sun.position[2]};
    const float length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (float& v : l) v = length > 0.0f ? v / length : 0.0f;
    const float intensity = sun.shapeValues.size() > 0 ? sun.shapeValues[0] : 1.0f;
    const float colour[3] = {sun.shapeValues.size() > 1 ? sun.shapeValues[1] : 1.0f,
                             sun.shapeValues.size() > 2 ? sun.shapeValues[2] : 1.0f,
                             sun.shapeValues.size() > 3 ? sun.shapeValues[3] : 1.0f};
    if (node.unlit) {
      std::vector<float> white;
      for (std::size_t i = 0; i + 2 < normals.size(); i += 3) white.insert(white.end(), {1.0f, 1.0f, 1.0f, node.opacity});
      return white;
    }
    const float heading = WorldHeading(node);
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    std::vector<float> out;
    for (std::size_t i = 0; i + 2 < normals.size(); i += 3) {
      const float nx = c * normals[i] - s * normals[i + 1];
      const float ny = s * normals[i] + c * normals[i + 1];
      const float nz = normals[i + 2];
      const float d = std::max(0.0f, nx * l[0] + ny * l[1] + nz * l[2]);
      const float light = std::min(1.0f, kBakedAmbient + intensity * d);
      out.insert(out.end(), {colour[0] * light, colour[1] * light, colour[2] * light, node.opacity});
    }
    return out;
  }

  void WriteMeshData(const SceneDescriptionNode& node) {
    MeshGeometry g = MeshShape(node);
    MeshSurfaceLook look = m_classes != nullptr ? m_classes->MeshSurface(node) : MeshSurfaceLook();
    if (look.texture.empty()) look.texture = node.texture;
    if (node.hasSpecular) std::copy(node.specular, node.specular + 3, look.specular);
    for (float& coord : g.coords) coord *= look.textureRepeat;
    const SceneDescriptionNode* sun = m_bakeSun && !look.keepNormals ? FindSun() : nullptr;
    // Position 0x1, normal 0x4 (or colour 0x8 when baked), texture coordinates 0x40.
    const std::uint32_t kAttributes = 0x1 | (sun != nullptr ? 0x8 : 0x4) | 0x40;
    m_w.Label("elementCount").Int(1).NewLine();
    m_w.BeginBlock("ExtendedInfo");
    ++m_depth;
    Version(2);
    m_w.Label("attributes").UInt(0).NewLine();
    --m_depth;
    m_w.EndBlock();
    m_w.NewLine();

    m_w.BeginBlock("VertexSet");
    ++m_depth;
    m_w.Label("VertexCount").Int(g.Count()).NewLine();
    m_w.Label("attributes").UInt(kAttributes).NewLine();
    // The names of the arrays, in the text form only.
    if (!m_binary) {
      Line().Text("(").String("Position").String(sun != nullptr ? "Color" : "Normal").String("TextureCoords");
      m_w.Text(")").NewLine();
    }
    Version(1);
    m_w.NewLine();
    ArrayBlock("PositionArray", g.positions, 3);
    if (sun != nullptr) {
      ArrayBlock("ColorArray", BakedColours(node, *sun, g.normals), 4);
    } else {
      ArrayBlock("NormalArray", g.normals, 3);
    }
    ArrayBlock("TextureCoords", g.coords, 2);
    --m_depth;
    m_w.EndBlock();
    m_w.NewLine();

    m_w.BeginBlock("ElementArray");
    ++m_depth;
    m_w.BeginBlock("Element0");
    ++m_depth;
    Version(4);
    m_w.BeginBlock("MeshFaceSet");
    ++m_depth;
    Version(1);
    m_w.Label("indexCount").Int(static_cast<std::int32_t>(g.indices.size())).NewLine();
    m_w.Label("primitiveType").Int(0).NewLine();
    m_w.BeginBlock("IndexArray");
    if (m_binary) {
      m_w.BinaryData(g.indices.data(), static_cast<int>(g.indices.size() * sizeof(std::uint16_t)));
    } else {
      ++m_depth;
      Line();
      for (std::uint16_t index : g.indices) m_w.Int(index);
      m_w.NewLine();
      --m_depth;
    }
    m_w.EndBlock();
    --m_depth;
    m_w.EndBlock();
    m_w.BeginBlock("SurfaceProperties");
    ++m_depth;
    Version(5);
    Line().Text("Texture\t").String(look.texture).NewLine();
    Line().Text("Texture1\t").String("").NewLine();
    m_w.BeginBlock("Material");
    ++m_depth;
    Version(1);
    Line().Text("name\t\t").String(node.name).NewLine();
    Colour("diffuse", 1.0f, 1.0f, 1.0f, node.opacity);
    Colour("specular", look.specular[0], look.specular[1], look.specular[2], look.specular[3]);
    Colour("ambient", 0.0f, 0.0f, 0.0f, 1.0f);
    m_w.Label("specularPower").Float(0.0f).NewLine();
    --m_depth;
    m_w.EndBlock();
    RenderStateGroup(node.pixelBlend, node.hasSpecular ? 1 : 0);
    RenderStateGroup();
    m_w.Label("attributes").UInt(0).NewLine();
    --m_depth;
    m_w.EndBlock();
    // A blend given keeps its mode (0x10), whatever the texture and material would choose.
    m_w.Label("attributes")
        .UInt((node.pixelBlend != 0 ? 0x10u : 0u) | (node.receivesShadows ? kReceiverElementAttribute : 0u) |
              (node.grassCover ? kGrassElementAttribute : 0u))
        .NewLine();
    --m_depth;
    m_w.EndBlock();
    m_w.Label("hasLevelOfDetailData").Bool(false).NewLine();
    --m_depth;
    m_w.EndBlock();
    m_w.NewLine();
  }

  void BoundingVolume(const float* centre, float radius) {
    m_w.BeginBlock("BoundingVolume");
    ++m_depth;
    Version(1);
    Line().Text("HasBoundingVolume\t").Bool(true).NewLine();
    Line().Text("Type\t").Int(1).NewLine();
    Line().Text("Sphere Centre\t");
    Vector(centre, 3);
    m_w.NewLine();
    Line().Text("Sphere Radius\t").Float(radius).NewLine();
    --m_depth;
    m_w.EndBlock();
  }

  // A sphere around the node's own geometry; -1 (the zero volume) for nodes without any.
  static float ShapeRadius(const SceneDescriptionNode& node) {
    if (node.shape == "box") return std::sqrt(3.0f) * Value(node, 0, 0.5f);
    if (node.shape == "ramp") {
      const float hw = 0.5f * Value(node, 0, 2.0f), hl = 0.5f * Value(node, 1, 4.0f), h = Value(node, 2, 1.0f);
      return std::sqrt(hw * hw + hl * hl + h * h);
    }
    if (node.shape == "dome") return Value(node, 0, 100.0f);
    if (node.shape == "globe") return Value(node, 0, 1.0f);
    if (node.shape == "ring") return Value(node, 1, 0.5f);
    if (node.shape == "pane" || node.shape == "strip") {
      const float hw = 0.5f * Value(node, 0, node.shape == "pane" ? 1.0f : 2.0f), h = Value(node, 1, 1.0f);
      return std::sqrt(hw * hw + h * h);
    }
    if (node.shape == "grid") {
      const float width = Value(node, 0, 1.0f) * Value(node, 2, 1.0f);
      const float depth = Value(node, 1, 1.0f) * Value(node, 2, 1.0f);
      return 0.5f * std::sqrt(width * width + depth * depth);
    }
    return -1.0f;
  }

  static float Value(const SceneDescriptionNode& node, std::size_t index, float fallback) {
    return index < node.shapeValues.size() ? node.shapeValues[index] : fallback;
  }

  const std::vector<SceneDescriptionNode>& m_nodes;
  ts::SerialiserWriter m_w;
  bool m_binary;
  SceneClassWriter* m_classes;
  int m_depth = 0;
  bool m_bakeSun = false;
};

}  // namespace tl
