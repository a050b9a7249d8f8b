/*
 * Turns a text list of camera way points into binary placements. Each line becomes a way point
 * parented to one camera handler, and after the last line the handler serialises the whole set, so
 * a bad line leaves `binary` untouched.
 */
#include "tools/ui/TL_UICameras.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICameraWayPoint.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <sstream>

namespace tlUICameras {

bool PlacementsFromText(const std::string& text, std::string& binary, std::string& error) {
  // Only a factory started here is shut down again, so a caller that already runs one keeps it.
  const bool startFactory = !gxSceneNodeFactory::IsStarted();
  if (startFactory) gxSceneNodeFactory::Startup();
  bool ok = true;
  {
    // The inner block destroys the handler and the room before the factory shuts down.
    gxSceneNode room;
    gmUICameraHandler handler(nullptr, &room);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (ok && std::getline(lines, line)) {
      ++number;
      const std::size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      std::istringstream fields(line);
      std::string name;
      if (!(fields >> name)) continue;
      float x, y, z, rx, ry, rz, fov;
      std::string extra;
      // An eighth number or stray word fails the line as a missing number does.
      if (!(fields >> x >> y >> z >> rx >> ry >> rz >> fov) || (fields >> extra)) {
        error = "line " + std::to_string(number) + ": expected a name and seven numbers";
        ok = false;
        break;
      }
      // Angles arrive in degrees: 90 becomes about 1.5708.
      constexpr float kRadians = 3.14159265f / 180.0f;
      auto* wayPoint = new gmUICameraWayPoint;
      wayPoint->SetName(name.c_str());
      wayPoint->SetPosition(x, y, z);
      wayPoint->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(rx * kRadians, ry * kRadians, rz * kRadians)));
      wayPoint->SetFieldOfView(fov);
      wayPoint->SetParent(&handler, gxSceneNode::kLastChild);
    }
    if (ok) {
      tsWritingSerialiser writer(true);
      handler.SerialiseCameras(writer);
      binary = writer.Bytes();
    }
  }
  if (startFactory) gxSceneNodeFactory::Shutdown();
  return ok;
}

}  // namespace tlUICameras
