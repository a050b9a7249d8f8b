/*
 * Checks what a listener makes of a voice: distance gain, pan, Doppler factor and surround
 * coefficients, and the left and right volumes that finally reach the driver. Some tests call the
 * listener or the volume calculator directly; the others play a voice, run Frame() and read the
 * update record the fake driver received. Positions are in world units, with the fixture's
 * listener at the origin facing +X with +Z up. Sent volumes are 15-bit two's complement numbers
 * with full scale at 16383, so a negative, phase-inverted channel shows as bit 14 set. Several
 * tests switch global panning, mono or Pro Logic II flags before the frame that is to use them.
 */
#include "sound/library/ps2/AU_Microphone3D_PlayStation2.h"

#include "sound/library/ps2/AU_VolumeCalculator_PS2.h"
#include "tests/sound/TS_SoundDeviceFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Listeners = tsSoundDeviceFixture;

// Gathers the outputs of one FindLoudestMicrophone call; listener is null when nobody hears the
// voice.
struct Heard {
  const auMicrophone3D_PlayStation2* listener;
  mlVector3D perceived;
  float inverseDistance;
  float gain;
  float pan;
};

Heard Hear(const auAudioDevice_PlayStation2& device, const auVoice3D_PlayStation2& voice,
           const auMicrophone3D* preferred = nullptr) {
  // The outputs start at -7, a value no real gain or inverse distance can have, so a test can tell
  // an untouched output from a computed one.
  Heard h{nullptr, mlVector3D(-7.0f, -7.0f, -7.0f), -7.0f, -7.0f, -7.0f};
  h.listener = device.FindLoudestMicrophone(voice, h.perceived, h.inverseDistance, h.gain, h.pan, preferred);
  return h;
}

// The expected gains follow 4 x coefficient / distance, capped at 1. At 8 units that is 4 / 8 =
// 0.5; at 16 units with coefficient 2 it is 8 / 16 = 0.5; at 2 units the ratio is 2 and the cap
// gives 1.
TEST_F(Listeners, GainFollowsTheMinimumDistanceAndTheCoefficient) {
  AddListener();
  const struct {
    float distance;
    float coefficient;
    float gain;
  } cases[] = {{8.0f, 1.0f, 0.5f}, {2.0f, 1.0f, 1.0f}, {4.0f, 1.0f, 1.0f}, {16.0f, 1.0f, 0.25f}, {16.0f, 2.0f, 0.5f}};
  auto* voice = Voice3D();
  for (const auto& c : cases) {
    voice->SetPosition(mlVector3D(c.distance, 0.0f, 0.0f));
    listener->SetMinDistanceCoefficient(c.coefficient);
    EXPECT_FLOAT_EQ(Hear(*device, *voice).gain, c.gain) << c.distance << " units, coefficient " << c.coefficient;
  }
}

TEST_F(Listeners, AVoiceOnTheListenerHasFullGainAndNoPan) {
  AddListener();
  auto* voice = Voice3D();
  const Heard h = Hear(*device, *voice);
  EXPECT_EQ(h.listener, listener);
  EXPECT_FLOAT_EQ(h.gain, 1.0f);
  EXPECT_FLOAT_EQ(h.pan, 0.0f);
  // The inverse of a zero distance is held at 10000 rather than becoming infinite, so later
  // products with it stay finite.
  EXPECT_FLOAT_EQ(h.inverseDistance, 10000.0f);
}

TEST_F(Listeners, PanIsPositiveToTheRightAndAttenuatedNearTheListener) {
  AddListener();
  auto* voice = Voice3D(mlVector3D(0.0f, -8.0f, 0.0f));
  EXPECT_FLOAT_EQ(Hear(*device, *voice).pan, 1.0f) << "-Y is the right of a listener facing +X with +Z up";
  voice->SetPosition(mlVector3D(0.0f, 8.0f, 0.0f));
  EXPECT_FLOAT_EQ(Hear(*device, *voice).pan, -1.0f);
  // Attenuation is switched on only for the last case; the two before it, 8 units out, expect the
  // full pan of 1 and -1.
  g_auUsePanningAttenuation = true;
  g_auPanningAttenuationCoefficient = 2.0f;
  voice->SetPosition(mlVector3D(0.0f, -2.0f, 0.0f));
  EXPECT_FLOAT_EQ(Hear(*device, *voice).pan, 0.25f) << "1 cubed, times 2 / (4 x 2)";
}

TEST_F(Listeners, TheNearestListenerWinsUnlessOneIsPreferred) {
  AddListener();
  auto* far = static_cast<auMicrophone3D_PlayStation2*>(device->CreateMicrophone3D(60));
  far->SetPosition(mlVector3D(20.0f, 0.0f, 0.0f));
  auto* voice = Voice3D(mlVector3D(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(Hear(*device, *voice).listener, listener);
  // The preferred listener is taken although it is farther off: 20 - 4 = 16 units against 4 for
  // the other, hence the inverse distance of 1 / 16.
  const Heard preferred = Hear(*device, *voice, far);
  EXPECT_EQ(preferred.listener, far);
  EXPECT_FLOAT_EQ(preferred.inverseDistance, 1.0f / 16.0f);
  device->DeleteMicrophone3D(far);
}

// With no listener to hear it the routine gives nothing; the voice is then silent with its pitch as it was.
TEST_F(Listeners, AVoiceWithoutAListenerIsSilent) {
  auto* voice = Voice3D(mlVector3D(1.0f, 0.0f, 0.0f));
  const Heard h = Hear(*device, *voice);
  EXPECT_EQ(h.listener, nullptr);
  EXPECT_EQ(h.gain, -7.0f) << "outputs untouched";
  // The bend is set before anyone has ever heard the voice, so a sent pitch of 1.0 instead of 1.25
  // proves that the bend is not folded in while there is no listener.
  voice->SetPitchBend(1.25f);
  voice->Play();
  Frame();
  const tsSoundRecord update = UpdateOf(voice->GetHandle());
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, 0);
  EXPECT_FLOAT_EQ(update.pitch, 1.0f) << "the effective pitch keeps its last value";

  // This listener at the origin is one unit from the voice and would hear it at full gain. Silence
  // therefore shows that a deleted preference is not replaced by the nearest listener.
  AddListener();
  auto* gone = static_cast<auMicrophone3D_PlayStation2*>(device->CreateMicrophone3D(60));
  voice->SetPreferredMicrophone(gone);
  device->DeleteMicrophone3D(gone);
  Frame();
  EXPECT_EQ(UpdateOf(voice->GetHandle()).left, 0) << "a preferred listener that is gone hears nothing";
}

// At 8 units the gain is 4 / 8 = 0.5, and 16383 x 0.5 truncates to 8191. The panning attenuation
// ratio is 8 / (4 x 1.8), about 1.11, which is capped at 1, so the voice stays fully right and the
// left channel is 0.
TEST_F(Listeners, ADoublingOfDistanceHalvesTheVolumeOnTheRightOnly) {
  AddListener();
  g_auUsePanningAttenuation = true;
  g_auPanningAttenuationCoefficient = 1.8f;
  auto* onListener = Voice3D();
  auto* right = Voice3D(mlVector3D(0.0f, -8.0f, 0.0f));
  onListener->Play();
  right->Play();
  Frame();
  const tsSoundRecord centre = UpdateOf(onListener->GetHandle());
  const tsSoundRecord side = UpdateOf(right->GetHandle());
  EXPECT_EQ(centre.left, 16383);
  EXPECT_EQ(centre.right, 16383);
  EXPECT_EQ(side.left, 0);
  EXPECT_EQ(side.right, 8191);
}

TEST_F(Listeners, DopplerFactorFollowsTheClosingSpeed) {
  AddListener();
  const struct {
    float voiceSpeedTowardListener;
    float factor;
  } cases[] = {{0.0f, 1.0f}, {343.0f, 4.0f}, {1000.0f, 4.0f}, {-340.0f, 343.0f / 683.0f}, {171.5f, 2.0f}};
  const mlVector3D perceived(10.0f, 0.0f, 0.0f);
  for (const auto& c : cases) {
    // The voice sits on +X, so moving toward the listener is a negative X velocity. The 0.1 passed
    // along with it is the inverse of the 10-unit distance.
    const mlVector3D velocity(-c.voiceSpeedTowardListener, 0.0f, 0.0f);
    EXPECT_NEAR(listener->CalculatePitchCoefficient(perceived, velocity, 0.1f), c.factor, 0.001f)
        << c.voiceSpeedTowardListener;
  }
  listener->SetVelocity(mlVector3D(171.5f, 0.0f, 0.0f));
  EXPECT_NEAR(listener->CalculatePitchCoefficient(perceived, mlVector3DZero, 0.1f), 2.0f, 0.001f)
      << "a listener moving toward the voice closes as well";
}

TEST_F(Listeners, DopplerShiftsTheSentPitchUnlessSwitchedOff) {
  AddListener();
  auto* voice = Voice3D(mlVector3D(10.0f, 0.0f, 0.0f));
  voice->SetVelocity(mlVector3D(-171.5f, 0.0f, 0.0f));
  voice->Play();
  Frame();
  EXPECT_NEAR(UpdateOf(voice->GetHandle()).pitch, 2.0f, 0.001f);
  // Position and velocity stay as they were, so the drop from 2.0 to 1.0 comes from the switch
  // alone.
  voice->SetDopplerState(false);
  Frame();
  EXPECT_FLOAT_EQ(UpdateOf(voice->GetHandle()).pitch, 1.0f);
}

TEST_F(Listeners, BalancesFromPansAndAngles) {
  const struct {
    bool angle;
    float value;
    float left;
    float right;
  } cases[] = {
      {false, -1.0f, 1.0f, 0.0f},     {false, 0.25f, 0.75f, 1.0f},     {true, 0.0f, 0.7071f, 0.7071f},
      {true, 1.5707964f, 0.0f, 1.0f}, {true, -1.5707964f, 1.0f, 0.0f}, {true, 3.14159265f, -0.7071f, 0.7071f},
  };
  for (const bool mono : {false, true}) {
    // Forced mono sets both channels to 1 for pans and angles alike, which also removes the
    // negative left channel of a source behind.
    g_auForceMonoPan = mono;
    for (const auto& c : cases) {
      float left = 0.0f;
      float right = 0.0f;
      if (c.angle)
        auVolumeCalculator_PS2::AngleToBalance(c.value, left, right);
      else
        auVolumeCalculator_PS2::PanToBalance(c.value, left, right);
      EXPECT_NEAR(left, mono ? 1.0f : c.left, 0.001f) << c.value << (mono ? " forced mono" : "");
      EXPECT_NEAR(right, mono ? 1.0f : c.right, 0.001f) << c.value << (mono ? " forced mono" : "");
    }
  }
}

TEST_F(Listeners, SetMonoForcesEqualChannelsOnTheDriverToo) {
  AddListener();
  // Directly to the right, where the left volume would otherwise be 0; equal channels can then
  // only come from the mono setting.
  auto* voice = Voice3D(mlVector3D(0.0f, -8.0f, 0.0f));
  voice->Play();
  device->SetMono(true);
  EXPECT_TRUE(g_auForceMonoPan);
  Frame();
  const tsSoundRecord update = UpdateOf(voice->GetHandle());
  EXPECT_EQ(update.left, update.right);
}

// Bit 14 is the sign: 0x7FFF is -1 and 0x4001 is -16383. The lowest value, 0x4000, is -16384, so
// its magnitude is one more than the positive full scale.
TEST_F(Listeners, VolumeMagnitudeReadsFifteenBitTwosComplement) {
  const struct {
    unsigned short volume;
    int magnitude;
  } cases[] = {{0, 0}, {16383, 16383}, {0x7FFF, 1}, {0x4001, 16383}, {0x4000, 16384}};
  for (const auto& c : cases) EXPECT_EQ(auVolumeCalculator_PS2::VolumeMagnitude(c.volume), c.magnitude) << c.volume;
}

TEST_F(Listeners, SurroundCoefficientsSteerRearSourcesWithAnInvertedChannel) {
  AddListener();
  const struct {
    mlVector3D source;
    float left;
    float right;
  } cases[] = {
      {mlVector3D(5.0f, 0.0f, 0.0f), 0.7071f, 0.7071f},    // ahead
      {mlVector3D(0.0f, -5.0f, 0.0f), 0.0f, 1.0f},         // right
      {mlVector3D(0.0f, 5.0f, 0.0f), 1.0f, 0.0f},          // left
      {mlVector3D(-5.0f, 0.0f, 0.0f), 0.7071f, -0.7071f},  // behind
  };
  for (const auto& c : cases) {
    float left = 0.0f;
    float right = 0.0f;
    // The source is given relative to the listener. The expected pairs are those AngleToBalance
    // gives for 0, 90, -90 and 180 degrees.
    listener->CalculateSurroundCoefficients(c.source, left, right);
    EXPECT_NEAR(left, c.left, 0.001f) << c.source.x << ", " << c.source.y;
    EXPECT_NEAR(right, c.right, 0.001f) << c.source.x << ", " << c.source.y;
  }
}

// A source on the listener (or straight above it) has no direction to normalise: the right channel alone,
// never a division by zero.
TEST_F(Listeners, SurroundCoefficientsOfASourceOnTheListenerFallBackToTheRight) {
  AddListener();
  for (const mlVector3D& source : {mlVector3DZero, mlVector3D(0.0f, 0.0f, 3.0f)}) {
    // Starting from -9 shows that both outputs are really written in the fallback, unlike those of
    // FindLoudestMicrophone when it finds no listener.
    float left = -9.0f;
    float right = -9.0f;
    listener->CalculateSurroundCoefficients(source, left, right);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 1.0f);
  }
  // Sets the static flag directly, without creating the extension, which is enough to send the
  // voice through the surround path.
  auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled = true;
  auto* voice = Voice3D();
  voice->Play();
  Frame();
  const tsSoundRecord update = UpdateOf(voice->GetHandle());
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, 16383);
}

TEST_F(Listeners, ProLogicSourceBehindSendsEqualMagnitudesOfOppositeSign) {
  AddListener();
  static_cast<auAudioDeviceExtension_DolbySurroundController*>(device->CreateExtension("DolbySurroundController"))
      ->SetProLogicIIEnabled(true);
  auto* voice = Voice3D(mlVector3D(-4.0f, 0.0f, 0.0f));
  voice->Play();
  Frame();
  const tsSoundRecord update = UpdateOf(voice->GetHandle());
  EXPECT_NE((update.left ^ update.right) & 0x4000, 0) << "exactly one has bit 14 set";
  EXPECT_EQ(auVolumeCalculator_PS2::VolumeMagnitude(update.left),
            auVolumeCalculator_PS2::VolumeMagnitude(update.right));
  // Four units is the minimum distance, so the gain is 1 and each magnitude is 16383 x 0.7071,
  // about 11585. The tolerance of 2 absorbs rounding.
  EXPECT_NEAR(auVolumeCalculator_PS2::VolumeMagnitude(update.left), 11585, 2);
  // From silence the larger previous magnitude is a tie, so the right channel keeps its sign.
  EXPECT_EQ(update.right & 0x4000, 0);
}

// Phase keeping: a sign change on one channel alone is followed by the louder channel of the last frame.
TEST_F(Listeners, PhaseKeepingFollowsThePreviouslyLouderChannel) {
  // The three positions must be played in this order on one voice, because each frame compares its
  // new signs and magnitudes with the volumes the voice kept from the frame before.
  AddListener();
  auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled = true;
  auto* voice = Voice3D(mlVector3D(-4.0f, 0.0f, 0.0f));
  voice->Play();
  Frame();  // behind: left negative, right positive (see above)
  ASSERT_NE(voice->GetLeftVolume() & 0x4000, 0);
  // Now ahead and a little to the left: both coefficients positive, the left one larger.
  voice->SetPosition(mlVector3D(4.0f, 1.0f, 0.0f));
  Frame();
  // Left flips to positive, right stays positive: one change; the magnitudes of the last frame were equal,
  // so the right channel decides, and it did not change: the new values stand.
  EXPECT_EQ(voice->GetLeftVolume() & 0x4000, 0);
  EXPECT_EQ(voice->GetRightVolume() & 0x4000, 0);
  // Behind and to the right: left 0.5*f negative, right positive: left flips alone again; the right channel
  // was the quieter one, so the left decides: it changed, so both are negated.
  voice->SetPosition(mlVector3D(-1.0f, -4.0f, 0.0f));
  Frame();
  EXPECT_EQ(voice->GetLeftVolume() & 0x4000, 0) << "left kept positive by the negation";
  EXPECT_NE(voice->GetRightVolume() & 0x4000, 0);
}

}  // namespace
