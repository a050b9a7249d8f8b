/*
 * Builds a chain of position behaviours from the object's control points: the spline feeds a
 * sphere, and the sphere feeds a left and a right spread, each of which places one looping voice.
 * Initialise has to run before Start, which requests only the left voice. The right one is
 * requested by Update, which also passes both spread positions on to the player.
 */
#include "sound/game/GM_AmbienceSpline.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/library/AU_SpherePositionBehaviour.h"
#include "sound/library/AU_SplinePositionBehaviour.h"
#include "sound/library/AU_SpreadPositionBehaviour.h"

gmAmbienceSpline::gmAmbienceSpline() = default;

gmAmbienceSpline::~gmAmbienceSpline() = default;

void gmAmbienceSpline::Initialise(const dbObject* object, void* parameter) {
  gmAmbience::Initialise(object, parameter);
  if (dbData* points = object->GetData("SplinePoints")) {
    if (points->GetDataType() != dbDataType_VectorArray) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmAmbienceSpline: object %u: \"SplinePoints\" is not a list of vectors (type %d)\n",
          static_cast<unsigned int>(object->GetId()), points->GetDataType()));
      qorFatalErrorMinimal();
    }
    const int count = points->GetDataCountN();
    for (int i = 0; i < count; ++i) m_points.push_back(points->GetDataVectorN(i));
  }
  // A null parameter gives a radius of 0. Anything else must point at a float, since the cast
  // cannot check it.
  const float radius = parameter ? *static_cast<const float*>(parameter) : 0.0f;
  // Each behaviour is given a raw pointer to the one before it, so the order of construction
  // matters. The members are declared in the same order, which destroys the spreads before the
  // sphere and the sphere before the spline.
  m_spline = std::make_unique<auSplinePositionBehaviour>();
  m_spline->SetControlPointArray(m_points);
  m_sphere = std::make_unique<auSpherePositionBehaviour>(m_spline.get(), radius);
  m_spread[0] = std::make_unique<auSpreadPositionBehaviour>(m_sphere.get(), kSpreadWidth, auSpreadChannel_Left);
  m_spread[1] = std::make_unique<auSpreadPositionBehaviour>(m_sphere.get(), kSpreadWidth, auSpreadChannel_Right);
}

void gmAmbienceSpline::Start() {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (player && Playable()) m_voices[0] = player->PlayVoiceBehaviour(m_soundID, m_spread[0].get(), kPriority, false);
}

void gmAmbienceSpline::Update(float) {
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (!player || !Playable()) return;
  // While its handle is 0 the right voice is requested again on each update; the left one is
  // requested only in Start.
  if (m_voices[1] == 0) m_voices[1] = player->PlayVoiceBehaviour(m_soundID, m_spread[1].get(), kPriority, false);
  for (int i = 0; i < 2; ++i)
    if (m_voices[i] != 0) player->SetVoicePosition(m_voices[i], m_spread[i]->GetPosition(), false);
}

void gmAmbienceSpline::UpdateMasterVolume(float master) {
  for (unsigned int voice : m_voices) SetLoopingVolume(voice, Volume() * master);
}

void gmAmbienceSpline::Stop() {
  for (unsigned int& voice : m_voices) StopLooping(voice, false);
}
