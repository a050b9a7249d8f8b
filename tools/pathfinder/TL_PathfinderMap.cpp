#include "tools/pathfinder/TL_PathfinderMap.h"

#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPortalNonAligned.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/TL_SceneDescription.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace tl {

namespace {

struct Rect {
  float minX, minY, maxX, maxY;
  bool Contains(float x, float y) const { return x > minX && x < maxX && y > minY && y < maxY; }
};

struct Place {
  float x = 0, y = 0, heading = 0, scale = 1;
};

const SceneDescriptionNode* FindSceneNode(const std::vector<SceneDescriptionNode>& nodes, const std::string& name) {
  for (const SceneDescriptionNode& node : nodes) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

// The node's horizontal place in the world: its own, then its parents'.
void ToWorld(const std::vector<SceneDescriptionNode>& nodes, const SceneDescriptionNode& node, float& x, float& y,
             float& heading, float& scale) {
  int guard = 0;
  for (const SceneDescriptionNode* n = &node; n != nullptr && guard++ <= static_cast<int>(nodes.size());
       n = FindSceneNode(nodes, n->parent)) {
    const float h = n->headingDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(h), s = std::sin(h);
    const float rx = (c * x - s * y) * n->scale + n->position[0];
    const float ry = (s * x + c * y) * n->scale + n->position[1];
    x = rx;
    y = ry;
    heading += h;
    scale *= n->scale;
  }
}

// The horizontal bounds of a box node (half size, turned and scaled), in the world.
Rect BoxBounds(const std::vector<SceneDescriptionNode>& nodes, const SceneDescriptionNode& node, float offsetX,
               float offsetY) {
  float x = 0, y = 0, heading = 0, scale = 1;
  ToWorld(nodes, node, x, y, heading, scale);
  const float h = (node.shapeValues.empty() ? 0.5f : node.shapeValues[0]) * scale;
  const float e = h * (std::fabs(std::cos(heading)) + std::fabs(std::sin(heading)));
  return Rect{x + offsetX - e, y + offsetY - e, x + offsetX + e, y + offsetY + e};
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

std::unique_ptr<gmPathfinderMap> BuildPathfinderMap(const std::string& sceneText, const std::string& sceneFolder,
                                                    const std::string& description, std::string& error) {
  std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(sceneText, error);
  if (nodes.empty()) return nullptr;
  Rect ground{0, 0, 0, 0};
  float floor = -0.5f, ceiling = 2.5f, grow = 0.5f;
  std::vector<Rect> obstacles;
  const SceneDescriptionNode* ramp = nullptr;
  bool hasClosed = false;
  float closedX = 0, closedY = 0;
  std::string closedEvent;
  std::istringstream lines(description);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    std::string key;
    if (!(fields >> key) || key[0] == '#') continue;
    const std::string where = "description line " + std::to_string(number) + ": ";
    if (key == "ground") {
      if (!(fields >> ground.minX >> ground.minY >> ground.maxX >> ground.maxY >> floor >> ceiling)) {
        error = where + "ground needs MINX MINY MAXX MAXY FLOOR CEILING";
        return nullptr;
      }
    } else if (key == "grow") {
      fields >> grow;
    } else if (key == "obstacle") {
      std::string name;
      while (fields >> name) {
        const SceneDescriptionNode* node = FindSceneNode(nodes, name);
        if (node == nullptr) {
          error = where + "no scene node \"" + name + "\"";
          return nullptr;
        }
        if (node->shape == "box") {
          obstacles.push_back(BoxBounds(nodes, *node, 0, 0));
          continue;
        }
        // An instance: the boxes of its prototype scene, placed at the instance.
        std::string prototypeText;
        if (!ReadText(sceneFolder + "/" + node->shape + ".scene", prototypeText)) {
          error = where + "no prototype scene \"" + node->shape + "\" for \"" + name + "\"";
          return nullptr;
        }
        std::string prototypeError;
        const std::vector<SceneDescriptionNode> prototype = ParseSceneDescription(prototypeText, prototypeError);
        float x = 0, y = 0, heading = 0, scale = 1;
        ToWorld(nodes, *node, x, y, heading, scale);
        for (const SceneDescriptionNode& part : prototype) {
          if (part.shape == "box") obstacles.push_back(BoxBounds(prototype, part, x, y));
        }
      }
    } else if (key == "ramp") {
      std::string name;
      fields >> name;
      ramp = FindSceneNode(nodes, name);
      if (ramp == nullptr || ramp->shape != "ramp") {
        error = where + "no ramp node \"" + name + "\"";
        return nullptr;
      }
    } else if (key == "closed") {
      if (!(fields >> closedX >> closedY >> closedEvent)) {
        error = where + "closed needs X Y EVENT";
        return nullptr;
      }
      hasClosed = true;
    } else {
      error = where + "unknown key \"" + key + "\"";
      return nullptr;
    }
  }
  if (!(ground.maxX > ground.minX && ground.maxY > ground.minY)) {
    error = "the description has no ground";
    return nullptr;
  }
  for (Rect& r : obstacles) {
    r.minX -= grow;
    r.minY -= grow;
    r.maxX += grow;
    r.maxY += grow;
  }

  // The ramp's footprint, its foot and its top: the wedge rises along the node's +x.
  Rect rampRect{0, 0, 0, 0};
  float rampHeight = 0;
  mlVector3D footA = mlVector3DZero, footB = mlVector3DZero, topA = mlVector3DZero, topB = mlVector3DZero;
  mlVector3D uphill = mlVector3DZero;
  if (ramp != nullptr) {
    const float w = ramp->shapeValues.size() > 0 ? ramp->shapeValues[0] : 2.0f;
    const float l = ramp->shapeValues.size() > 1 ? ramp->shapeValues[1] : 4.0f;
    rampHeight = ramp->shapeValues.size() > 2 ? ramp->shapeValues[2] : 1.0f;
    float cx = 0, cy = 0, heading = 0, scale = 1;
    ToWorld(nodes, *ramp, cx, cy, heading, scale);
    const float c = std::cos(heading), s = std::sin(heading);
    const auto corner = [&](float lx, float ly, float z) {
      return mlVector3D(cx + (c * lx - s * ly) * scale, cy + (s * lx + c * ly) * scale, z);
    };
    footA = corner(-0.5f * l, -0.5f * w, floor + 0.5f);
    footB = corner(-0.5f * l, 0.5f * w, floor + 0.5f);
    topA = corner(0.5f * l, -0.5f * w, rampHeight);
    topB = corner(0.5f * l, 0.5f * w, rampHeight);
    uphill = mlVector3D(c, s, 0);
    rampRect = Rect{std::min({footA.x, footB.x, topA.x, topB.x}), std::min({footA.y, footB.y, topA.y, topB.y}),
                    std::max({footA.x, footB.x, topA.x, topB.x}), std::max({footA.y, footB.y, topA.y, topB.y})};
    obstacles.push_back(rampRect);
  }

  // The cuts: the ground's edges and every obstacle edge inside the ground.
  std::vector<float> xs = {ground.minX, ground.maxX}, ys = {ground.minY, ground.maxY};
  for (const Rect& r : obstacles) {
    for (float x : {r.minX, r.maxX}) {
      if (x > ground.minX && x < ground.maxX) xs.push_back(x);
    }
    for (float y : {r.minY, r.maxY}) {
      if (y > ground.minY && y < ground.maxY) ys.push_back(y);
    }
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const int nx = static_cast<int>(xs.size()) - 1, ny = static_cast<int>(ys.size()) - 1;

  auto map = std::make_unique<gmPathfinderMap>();
  std::vector<gmPathfindSector*> cells(static_cast<std::size_t>(nx * ny), nullptr);
  std::uint32_t id = 0;
  gmPathfindSector* closed = nullptr;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const float mx = 0.5f * (xs[i] + xs[i + 1]), my = 0.5f * (ys[j] + ys[j + 1]);
      bool blocked = false;
      for (const Rect& r : obstacles) blocked = blocked || r.Contains(mx, my);
      if (blocked) continue;
      auto sector = std::make_unique<gmPathfindSector>();
      sector->Setup(id++, mlVector3D(xs[i], ys[j], floor), mlVector3D(xs[i + 1], ys[j + 1], ceiling), 0);
      if (hasClosed && closedX > xs[i] && closedX < xs[i + 1] && closedY > ys[j] && closedY < ys[j + 1]) {
        sector->SetFlags(gmPathfindSector::SECTOR_FLAG_START_CLOSED);
        closed = sector.get();
      }
      cells[static_cast<std::size_t>(i * ny + j)] = map->AddSector(std::move(sector));
    }
  }
  gmPathfindSector* rampSector = nullptr;
  if (ramp != nullptr) {
    auto sector = std::make_unique<gmPathfindSector>();
    sector->Setup(id++, mlVector3D(rampRect.minX, rampRect.minY, floor),
                  mlVector3D(rampRect.maxX, rampRect.maxY, ceiling + rampHeight), 0);
    // The outline in turning order: foot, then top.
    std::vector<float> outline = {footA.x, footA.y, topA.x, topA.y, topB.x, topB.y, footB.x, footB.y};
    sector->SetPolygon(outline, 0.5f * (floor + ceiling + rampHeight), ceiling + rampHeight - floor);
    rampSector = map->AddSector(std::move(sector));
  }
  // Neighbouring cells share their whole edge.
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      gmPathfindSector* here = cells[static_cast<std::size_t>(i * ny + j)];
      if (here == nullptr) continue;
      const float mz = 0.5f * (floor + ceiling);
      if (i + 1 < nx) {
        if (gmPathfindSector* right = cells[static_cast<std::size_t>((i + 1) * ny + j)]) {
          auto portal = std::make_unique<gmPathfindPortal_AxisAligned>(
              mlAxis::X, mlVector3D(xs[i + 1], 0.5f * (ys[j] + ys[j + 1]), mz), ys[j + 1] - ys[j]);
          portal->SetSectors(here, right);
          map->AddPortal(std::move(portal));
        }
      }
      if (j + 1 < ny) {
        if (gmPathfindSector* up = cells[static_cast<std::size_t>(i * ny + j + 1)]) {
          auto portal = std::make_unique<gmPathfindPortal_AxisAligned>(
              mlAxis::Y, mlVector3D(0.5f * (xs[i] + xs[i + 1]), ys[j + 1], mz), xs[i + 1] - xs[i]);
          portal->SetSectors(here, up);
          map->AddPortal(std::move(portal));
        }
      }
    }
  }
  if (rampSector != nullptr) {
    // The foot: a portal to the ground sector just downhill of its middle.
    const mlVector3D footMiddle = (footA + footB) * 0.5f;
    const mlVector3D below = footMiddle - uphill * 0.25f;
    const mlVector3D beyond = (topA + topB) * 0.5f + uphill * 0.6f;
    for (const std::unique_ptr<gmPathfindSector>& s : map->GetSectors()) {
      if (s.get() == rampSector) continue;
      if (s->BoundsXY(below)) {
        auto portal = std::make_unique<gmPathfindPortal_NonAligned>(footMiddle, (footB - footA) * 0.5f);
        portal->SetSectors(s.get(), rampSector);
        map->AddPortal(std::move(portal));
      }
      if (s->BoundsXY(beyond)) {
        // Off the top: the edge just inside the ramp, the landing just beyond it, the apex between.
        const mlVector3D in = uphill * -0.1f, out = uphill * 0.6f, apex = uphill * 0.25f;
        const mlVector3D up(0, 0, 0.5f), down(0, 0, -rampHeight + 0.1f);
        const mlVector3D shrinkA = (topB - topA) * 0.05f;
        auto jump = std::make_unique<gmPathfindJumpPortal>(
            topA + in + shrinkA, topB + in - shrinkA, topA + out + down + shrinkA, topB + out + down - shrinkA,
            topA + apex + up + shrinkA, topB + apex + up - shrinkA);
        jump->SetSectors(rampSector, s.get());
        map->AddPortal(std::move(jump));
      }
    }
  }
  map->Finish();
  if (hasClosed) {
    if (closed == nullptr) {
      error = "no ground sector under the closed point";
      return nullptr;
    }
    auto listener = std::make_unique<gmPathfindEventListener>();
    listener->Setup(closedEvent.c_str(), {closed}, {}, {});
    map->AddListener(std::move(listener));
  }
  return map;
}

std::string WritePathfinderMap(gmPathfinderMap& map, bool binary) {
  tsWritingSerialiser writer(binary);
  map.Serialise(writer);
  return writer.Bytes();
}

std::string PathfinderTextAsVersion(const std::string& text, int version) {
  std::istringstream in(text);
  std::string out;
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t start = l.find_first_not_of('\t');
    const std::string indent = l.substr(0, start == std::string::npos ? l.size() : start);
    const std::string body = start == std::string::npos ? std::string() : l.substr(start);
    if (body.rfind("Version", 0) == 0) {
      out += "Version         " + std::to_string(version) + "\n";
      continue;
    }
    if (body.rfind("ToggleCnt", 0) == 0 || body.rfind("ToggleSectors", 0) == 0) continue;
    // Version 4 puts a line break before its toggle counts: the older records have none.
    if (body.rfind("TurnOffSectors", 0) == 0 && i + 1 < lines.size() &&
        lines[i + 1].find("ToggleCnt") != std::string::npos) {
      out += l;
      continue;
    }
    if (version < 3 && body.rfind("Position", 0) == 0 && i + 2 < lines.size() &&
        lines[i + 1].find("Width") != std::string::npos) {
      std::istringstream p(body.substr(8));
      float x = 0, y = 0, z = 0, w = 0;
      p >> x >> y >> z;
      std::istringstream wv(lines[i + 1].substr(lines[i + 1].find("Width") + 5));
      wv >> w;
      unsigned axis = 0;
      std::istringstream av(lines[i + 2].substr(lines[i + 2].find("Axis") + 4));
      av >> axis;
      const float hx = axis == 1 ? 0.5f * w : 0.0f, hy = axis == 0 ? 0.5f * w : 0.0f;
      std::ostringstream box;
      box << indent << "Min             " << x - hx << " " << y - hy << " " << z << "\n"
          << indent << "Max             " << x + hx << " " << y + hy << " " << z << "\n";
      out += box.str();
      ++i;  // the width line
      continue;
    }
    out += l + "\n";
    if (body.rfind("Flags", 0) == 0 && lines[i - 1].find("Max") != std::string::npos)
      out += indent + "TerrainCost     1\n";
  }
  return out;
}

std::string PathfinderTextWithLastID(const std::string& text, unsigned id) {
  const std::size_t sector = text.rfind("~Sector\n");
  const std::size_t label = sector == std::string::npos ? std::string::npos : text.find("ID", sector);
  if (label == std::string::npos) return text;
  const std::size_t end = text.find('\n', label);
  return text.substr(0, label) + "ID              " + std::to_string(id) + text.substr(end);
}

std::unique_ptr<gmPathfinderMap> BuildSamplePathfinderMap(const std::string& dataFolder, std::string& error) {
  const auto read = [&dataFolder](const char* name) {
    std::ifstream in(dataFolder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  return BuildPathfinderMap(read("Scenes/Sample.scene"), dataFolder + "/Scenes", read("Levels/Sample/pathfinder.txt"),
                            error);
}

}  // namespace tl
