#include "game/ai/commands/GM_EvadeCommand.h"

void gmEvadeCommand::Start(const utCubicBezierData& curve, const mlVector3D& landing, OrientationModifier modifier,
                           const mlQuaternion& orientation, bool) {
  m_curve = curve;
  m_landing = landing;
  m_modifier = modifier;
  m_orientation = orientation;
  Started("Start " + std::to_string(static_cast<int>(modifier)));
}

void gmEvadeCommand::Stop() {
  Note("Stop");
  SetActive(false);
}
