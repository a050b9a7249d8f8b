/*
 * Gives the movement states something to call for effects, vibration and camera shake, and a place
 * to read the character's tuning. The effect calls here only write a name to the call record and
 * drop their positions and transforms. States reach the host through Of, which copes with data
 * that has none.
 */
#include "game/player/GM_MorphonStateHost.h"

#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonData.h"

#include <string>

void gmMorphonStateHost::Hook(const char* name) {
  gmCallRecord::Note(std::string("gmMorphonActor::Hook_") + name);
}

void gmMorphonStateHost::HookAt(const char* name, const mlVector3D&) {
  Hook(name);
}

void gmMorphonStateHost::HookUpdateGlideAt(const mlVector3D&, const mlVector3D&) {
  Hook("UpdateGlideAt");
}

void gmMorphonStateHost::HookGliderWingtip(const mlVector3D&, const mlVector3D&, float, int, const mlVector3D&) {
  Hook("GliderWingtip");
}

// The recorded name differs from the method's, so a search of the record must use the text given
// here.
void gmMorphonStateHost::HookGlideEngine(int, const mlTransform&, float) {
  Hook("UltimateGlideEngineIDAt");
}

void gmMorphonStateHost::HookWheelDownAt(int, const mlVector3D&) {
  Hook("WheelDownAt");
}

// Only the action varies in the note: action 3 is recorded as "gmVibrationManager::Vibrate(0, 3)".
void gmMorphonStateHost::Vibrate(int action) {
  gmCallRecord::Note("gmVibrationManager::Vibrate(0, " + std::to_string(action) + ")");
}

void gmMorphonStateHost::ShakeCamera(const mlVector3D&) {
  gmCallRecord::Note("gmView::Shake");
}

const gmMetaGameHeliantStaticData& gmMorphonStateHost::Character(const gmMorphonData& data) const {
  // Static because a reference to it is returned and must outlive the call.
  static const gmMetaGameHeliantStaticData defaults;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(data.characterIndex) : nullptr;
  return character != nullptr ? *character : defaults;
}

gmMorphonStateHost& gmMorphonStateHost::Of(const gmMorphonData& data) {
  // One fallback host is shared by all data without a host, so callers need no null test.
  static gmMorphonStateHost none;
  return data.host != nullptr ? *data.host : none;
}
