/*
 * Plays calls from headquarters through a whole game frame: pad, prompts, cut scenes, then the
 * reaction to the prompts. A call script is loaded through a playlist and its event starts the
 * script's link ringing. From there the tests answer, ignore, repeat or skip the call and follow
 * the link from prompting through playing and awaiting a reply to confirmed, or back to idle when
 * it is missed. The buttons act on the link only through the prompts offered to the player's
 * robot, and the system remembers the active link so that a missed call can be replayed.
 */
#include "files/data/DB_DictionaryManager.h"
#include "game/cutscenes/GM_CutSceneSystem_Testing.h"
#include "game/cutscenes/GM_HQCommLink.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/input/GM_InputSymbols.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/cutscenes/TS_CutSceneFixture.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_UISoundsHeard.h"

#include <memory>

namespace {

constexpr float kStep = 1.0f / 30.0f;

using testsupport::PadBit;

// A call script loaded into the cut-scene system, the player's robot on a pad, the fader and the sounds heard.
class HQCalls : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    // The meta game comes before the pad, whose port its start would close.
    if (WithMetaGame()) StartMetaGame();
    pad.Start();
    gmPlayerManager::Startup();
    // The prompts are offered to this creature of player 0, so it has to exist before the first
    // frame. Robot() dereferences it without a check.
    gmPlayerManager::SetPlayer(std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(0.0f, 0.0f, 0.0f), 0.0f, 1.0f));
    fader = std::make_unique<gmScreenFader>();
    sounds = std::make_unique<tsUISoundsHeard>();
  }
  void TearDown() override {
    sounds.reset();
    fader.reset();
    gmPlayerManager::Clear();
    pad.Stop();
    // The skip flag is static and would carry over into the next test if one ended with it set.
    gmCutSceneScript::m_hqCommEarlyOut = false;
    CutScenes::TearDown();
    if (gmMetaGame::GetStarted()) gmMetaGame::Shutdown();
    if (m_dictionaries) dbDictionaryManager::Shutdown();
  }
  // SetUp asks this after construction is complete, so the answer of a derived fixture is the one
  // used.
  virtual bool WithMetaGame() const { return false; }
  void StartMetaGame() {
    dbDictionaryManager::Startup(true);
    m_dictionaries = true;
    // The sample goes into the pad's environment, the data root the game reads here, and is
    // written before the meta game starts.
    ts::WriteSampleMetaGame(pad.environment);
    gmMetaGame::Startup();
  }
  gmMorphonCreature& Robot() const { return *gmPlayerManager::GetPlayerCreature(0); }

  // "Call.cs" (or the name given) in the level's playlist, the system started again on it: a thread on the
  // event, a line, then the request for confirmation. Playlist scripts are the ones the pause menu replays.
  gmCutSceneScript& LoadCall(const std::string& event, const std::string& name = "Call.cs") {
    // The pad's environment holds the data root the game reads; the episode's directory, with the meta game.
    const std::string directory = gmMetaGame::GetStarted() ? gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName().c_str() : "";
    pad.environment.Write(directory + "Cinema/" + name,
                          "thread Message " + event + "\n{\nwaitTime 1\ncommand HQRequestConfirmation\n}\n");
    pad.environment.Write(directory + "CinemaPlaylist.txt", "~CinemaPlaylist\n{\n\t~Scripts\n\t{\n\t\t" + name + "\n\t}\n}\n");
    gmCutSceneSystem::Shutdown();
    gmCutSceneSystem::Startup();
    // The playlist has one script, and it is loaded ahead of the game-wide ones, so it is at index
    // 0. The reference returned is meant to last until the next LoadCall, which restarts the
    // system.
    gmCutSceneScript* script = gmCutSceneSystem::GetScript(0);
    EXPECT_EQ(script->GetName(), directory + "Cinema/" + name);
    EXPECT_NE(script->GetCommLink(), nullptr) << "a thread on an \"HQ_\" event gives its script a link";
    return *script;
  }
  // One game frame: the pad read, the prompts cleared, the cut scenes run, the prompts acted on.
  void Frame(float dt = kStep) {
    pad.Frame();
    // With the prompts wiped first, a link has to offer its prompt again in every frame. Offered
    // therefore tells what happened in the latest frame and not at some time before.
    gmPlayerManager::ClearContextMessages();
    gmCutSceneSystem::Update(dt);
    gmPlayerManager::UpdateContextMessages();
  }
  // The command held for one frame, then let go for one.
  void Tap(int command) {
    // A command without a button gives 0. The assertion then leaves only this helper, not the test
    // that called it, so the test goes on with nothing pressed.
    const std::uint16_t bit = PadBit(pad.input.GetButtonMappingFromCommand(0, command));
    ASSERT_NE(bit, 0) << "command " << command << " has a button";
    pad.pads.pads[0].buttons = bit;
    // The pressures are worked out from the buttons and have to be refreshed after each change, on
    // release too.
    pad.pads.pads[0].PressuresFromButtons();
    Frame();
    pad.pads.pads[0].buttons = 0;
    pad.pads.pads[0].PressuresFromButtons();
    // The released frame makes the next tap a new press instead of a longer hold. A tap therefore
    // costs two frames of cut-scene time, and a state checked after it is that of the second.
    Frame();
  }
  // Looks in both prompt slots and compares addresses, so it finds this very message and not one
  // with the same text.
  bool Offered(const gmMorphonContextMessageBase& message) const {
    return Robot().GetContextMessage(0) == &message || Robot().GetContextMessage(1) == &message;
  }
  // From the accepted call to the confirmation prompt.
  void PlayToTheReply(gmHQCommLink& link) {
    // 150 frames are 5 s, ample for the 1 s message, and the limit ends the loop if the reply is
    // never asked for.
    for (int i = 0; i < 150 && link.GetState() != gmHQCommLink::State_AwaitingReply; ++i) Frame();
    ASSERT_EQ(link.GetState(), gmHQCommLink::State_AwaitingReply);
  }

  testsupport::GameCommandPad pad;
  gxSceneNode scene;
  std::unique_ptr<gmScreenFader> fader;
  std::unique_ptr<tsUISoundsHeard> sounds;
  bool m_dictionaries = false;
};

TEST_F(HQCalls, AnUnansweredCallRingsEveryThreeSecondsAndIsMissedAfterNine) {
  gmCutSceneScript& script = LoadCall("HQ_Call");
  gmHQCommLink& link = *script.GetCommLink();
  EXPECT_FALSE(script.AllowsEarlyOut()) << "the script's own skip does not apply to calls";
  Fire("HQ_Call");
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Prompting);
  EXPECT_FALSE(gmCutSceneSystem::IsCutSceneActive()) << "a ringing call is no cut scene yet";
  std::vector<float> rings;
  float time = 0.0f;
  // The time is that at the start of each update, so the first ring counts as 0 s. The update
  // beginning at 9 s drops the call without a fourth ring and moves the time on to 9.25 s.
  while (link.GetState() == gmHQCommLink::State_Prompting && time < 12.0f) {
    // Forgets the earlier sounds, so that a count above 0 means a ring in this frame.
    sounds->Clear();
    Frame(0.25f);
    if (sounds->Count("HUD_HQCalling") > 0) rings.push_back(time);
    if (link.GetState() == gmHQCommLink::State_Prompting) {
      EXPECT_TRUE(Offered(link.GetAcceptMessage())) << "offered every frame it rings, at " << time;
    }
    time += 0.25f;
  }
  ASSERT_EQ(rings.size(), 3u);
  EXPECT_FLOAT_EQ(rings[0], 0.0f);
  EXPECT_FLOAT_EQ(rings[1], 3.0f);
  EXPECT_FLOAT_EQ(rings[2], 6.0f);
  EXPECT_FLOAT_EQ(time, 9.25f) << "missed in the first update after nine seconds";
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Idle);
  EXPECT_FALSE(script.IsActive()) << "the message never played";
  EXPECT_EQ(gmCutSceneSystem::GetActiveHQComm(), &link);
  EXPECT_TRUE(gmCutSceneSystem::AllowHQCommPlayback()) << "the missed call is the pause menu's to replay";

  // The replay: black at once, playback one step later.
  gmCutSceneSystem::PlaybackHQComm();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_AboutToPlay);
  EXPECT_FLOAT_EQ(fader->GetFadeTarget(), 1.0f);
  Frame();
  Frame();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Playing);
  EXPECT_TRUE(script.IsActive());
  EXPECT_TRUE(gmCutSceneSystem::IsCutSceneActive());
}

TEST_F(HQCalls, ACutSceneStartingEndsThePromptAtOnce) {
  gmHQCommLink& link = *LoadCall("HQ_Call").GetCommLink();
  Fire("HQ_Call");
  Frame();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Prompting);
  // The cut scene begins elsewhere, not through the call. The ringing gives way in the next frame
  // instead of running out its nine seconds, and its timer is cleared.
  gmCutSceneSystem::SetCutSceneActive(true);
  Frame();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Idle);
  EXPECT_FLOAT_EQ(link.GetTimer(), 0.0f);
}

TEST_F(HQCalls, WhileTheRobotGlidesNothingMoves) {
  gmHQCommLink& link = *LoadCall("HQ_Call").GetCommLink();
  Fire("HQ_Call");
  // At 0.3 the robot counts as gliding and at 0.25, tried below, it does not, so the limit lies
  // between the two.
  Robot().GetMorphonData().glideDeploy = 0.3f;
  sounds->Clear();
  // 400 frames are about 13.3 s, well past the nine after which a ringing call is missed.
  for (int i = 0; i < 400; ++i) Frame();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Prompting) << "twelve seconds and not missed";
  // The timer counts down from c_promptTime, so the full value means that none of the frames was
  // taken off.
  EXPECT_FLOAT_EQ(link.GetTimer(), gmHQCommLink::c_promptTime);
  EXPECT_EQ(sounds->Count("HUD_HQCalling"), 0);
  Robot().GetMorphonData().glideDeploy = 0.25f;
  Frame();
  EXPECT_EQ(sounds->Count("HUD_HQCalling"), 1) << "at 0.25 the call rings";
}

TEST_F(HQCalls, AnAcceptedCallPlaysAsksAndIsConfirmed) {
  gmCutSceneScript& script = LoadCall("HQ_Call");
  gmHQCommLink& link = *script.GetCommLink();
  Fire("HQ_Call");
  // One frame for the accept prompt to be on offer before the button is pressed.
  Frame();
  Tap(gmHQCommLink::c_commandAccept);
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Playing);
  EXPECT_TRUE(script.IsActive());
  EXPECT_TRUE(gmCutSceneSystem::IsCutSceneActive());
  PlayToTheReply(link);
  // The reply prompt does not appear in the frame that starts the wait but in the one after it.
  Frame();
  EXPECT_TRUE(Offered(link.GetReplyMessage()));
  EXPECT_EQ(link.GetReplyMessage().GetContextButton(0), gmHQCommLink::c_commandConfirm);
  EXPECT_EQ(link.GetReplyMessage().GetContextButton(1), gmHQCommLink::c_commandAgain);
  EXPECT_EQ(link.GetReplyMessage().GetMessagePriority(), 1);
  EXPECT_EQ(link.GetAcceptMessage().GetMessagePriority(), 0);

  // Hear it again: back to the start of the message.
  Tap(gmHQCommLink::c_commandAgain);
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_AboutToPlay);
  Frame();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Playing) << "one step later";
  EXPECT_EQ(script.GetMessageBrief().finished, 1);
  PlayToTheReply(link);
  // Needs no extra frame before it, because the prompt is offered in the tap's own first frame.
  Tap(gmHQCommLink::c_commandConfirm);
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Confirmed);
  EXPECT_EQ(gmCutSceneSystem::GetActiveHQComm(), &link);
  // Time for the confirmation statement to see the answer and for the thread and its cut scene to
  // end.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(script.IsActive()) << "the confirmation statement lets the thread end";
  EXPECT_FALSE(gmCutSceneSystem::IsCutSceneActive());
}

TEST_F(HQCalls, ASkippedMessageOffersTheReplyFromTheFrameAfter) {
  gmHQCommLink& link = *LoadCall("HQ_Call").GetCommLink();
  Fire("HQ_Call");
  Frame();
  Tap(gmHQCommLink::c_commandAccept);
  ASSERT_EQ(link.GetState(), gmHQCommLink::State_Playing);
  // The skip: pressed, the threads run to their ends, the picture fades in over half a second.
  const std::uint16_t skip = PadBit(pad.input.GetButtonMappingFromCommand(0, gmHQCommLink::c_commandSkip2));
  ASSERT_NE(skip, 0);
  // Pressed by hand and not with Tap, whose second frame would run before the flag and the fade
  // could be checked.
  pad.pads.pads[0].buttons = skip;
  pad.pads.pads[0].PressuresFromButtons();
  Frame();
  EXPECT_TRUE(gmCutSceneScript::m_hqCommEarlyOut);
  EXPECT_FLOAT_EQ(fader->GetFadeTarget(), 0.0f);
  EXPECT_FLOAT_EQ(fader->GetFadeDuration(), 0.5f);
  pad.pads.pads[0].buttons = 0;
  pad.pads.pads[0].PressuresFromButtons();
  int first = -1;
  // The message alone would take 1 s, or 30 frames. Reaching the reply within 10 shows that the
  // skip ran the wait to its end.
  for (int i = 0; i < 10 && first < 0; ++i) {
    Frame();
    if (link.GetState() == gmHQCommLink::State_AwaitingReply) first = i;
  }
  ASSERT_GE(first, 0) << "the statements reached the confirmation request";
  EXPECT_FALSE(Offered(link.GetReplyMessage())) << "not in the frame the reply is first awaited";
  // The flag lasts only until the reply is awaited; the skip must not reach past that point.
  EXPECT_FALSE(gmCutSceneScript::m_hqCommEarlyOut);
  Frame();
  EXPECT_TRUE(Offered(link.GetReplyMessage())) << "from the next frame on";
}

TEST_F(HQCalls, TheClimbOutCallOffersOnlyTheConfirmationWhichCallsForPartTwo) {
  EventCount partTwo(gmHQCommLink::c_climbOutPartTwo);
  gmCutSceneScript& script = LoadCall("HQ_ClimbOut", "ClimbOut.cs");
  gmHQCommLink& link = *script.GetCommLink();
  EXPECT_EQ(link.GetReplyMessage().GetContextButton(0), gmHQCommLink::c_commandConfirm);
  // -1 marks the second button as unused, so the prompt asks for the confirmation alone.
  EXPECT_EQ(link.GetReplyMessage().GetContextButton(1), -1);
  EXPECT_STREQ(link.GetReplyMessage().GetMessage(), "%c Confirm");
  Fire("HQ_ClimbOut");
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Direct) << "climb-out calls start without ringing";
  Frame();
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Playing);
  PlayToTheReply(link);
  Frame();
  // In an ordinary call this tap would send the link back to the start of the message; here it
  // must change nothing.
  Tap(gmHQCommLink::c_commandAgain);
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_AwaitingReply) << "hearing it again is not offered";
  Tap(gmHQCommLink::c_commandConfirm);
  EXPECT_EQ(link.GetState(), gmHQCommLink::State_Confirmed);
  // The event for part two comes after the confirmation, once the cut scene has ended, so these
  // frames have to run before the count is checked.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(script.IsActive());
  EXPECT_EQ(partTwo.Count(), 1) << "once the message's cut scene is over";
}

// The calls of an episode with its playable character.
class HQCallsOfACharacter : public HQCalls {
 protected:
  // Makes SetUp start the meta game ahead of the pad, which gives the stings an episode and a
  // character to follow.
  bool WithMetaGame() const override { return true; }
};

TEST_F(HQCallsOfACharacter, StingsFollowThePlayableCharacter) {
  // Request and confirmation have different speakers. The confirmation follows the character, with
  // "VC_", "BK_" and "MX_" for 0, 1 and 2; the request is "MX_" for character 0 and "VC_" for the
  // other two.
  const struct {
    int heliant;
    const char* request;
    const char* confirm;
  } cases[] = {{0, "MX_HQ_RequestConfirmation", "VC_HQ_Confirm"},
               {1, "VC_HQ_RequestConfirmation", "BK_HQ_Confirm"},
               {2, "VC_HQ_RequestConfirmation", "MX_HQ_Confirm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heliant);
    // Chosen before the call is loaded, so that the link and its stings belong to this character
    // from the start.
    gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(static_cast<unsigned short>(c.heliant));
    gmHQCommLink& link = *LoadCall("HQ_Call", "Call" + std::to_string(c.heliant) + ".cs").GetCommLink();
    Fire("HQ_Call");
    Frame();
    Tap(gmHQCommLink::c_commandAccept);
    PlayToTheReply(link);
    EXPECT_EQ(tsUISoundsHeard::Sting(), c.request);
    // The request is heard out before the reply is offered.
    gmMusicManager::Instance()->StopSting(true);
    // With the request silenced, one frame is enough for the reply to be offered.
    Frame();
    EXPECT_TRUE(Offered(link.GetReplyMessage()));
    Tap(gmHQCommLink::c_commandConfirm);
    EXPECT_EQ(link.GetState(), gmHQCommLink::State_Confirmed);
    EXPECT_EQ(tsUISoundsHeard::Sting(), c.confirm);
    gmMusicManager::Instance()->StopSting(true);
    // Takes the link out of its confirmed state before the next case restarts the system.
    link.Reset();
  }
}

}  // namespace
