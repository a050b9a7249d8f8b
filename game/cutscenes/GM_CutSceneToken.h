// The words of the cut-scene script language: file extensions, declarations, special thread names, actor
// kinds, statement keywords, special effects, commands and parameter types. Every comparison is exact.
#pragma once

// Gives the script loaders one shared spelling for each word they look for; it has no state and no
// behaviour. The thread code compares its std::string names with these constants, which compares
// characters, whereas == between two of the raw pointers would compare addresses. The spellings
// are part of the script format, so changing one stops existing scripts from matching. Thread
// names are also written into the serialised record, so the special names matter there too.
struct gmCutSceneToken {
  // File extensions.
  static constexpr const char* c_inputFileExtension = ".cs";
  // Begins with the whole of ".cs", so a test for the source extension has to compare to the end.
  static constexpr const char* c_outputTFileExtension = ".cst";
  // Declarations.
  static constexpr const char* c_tokenActor = "actor";
  // The capital A keeps a case-sensitive search for "actor" from matching inside this word or
  // "singletonActor".
  static constexpr const char* c_tokenActorFromPool = "pooledActor";
  static constexpr const char* c_tokenSingletonActor = "singletonActor";
  static constexpr const char* c_tokenEvent = "event";
  // Starts with the statement keyword "keyframe"; only a whole-word comparison tells the two
  // apart.
  static constexpr const char* c_tokenKeyframeDef = "keyframeDef";
  // Counts as the first of the at most three words in a thread header, before the name and the
  // trigger event.
  static constexpr const char* c_tokenThread = "thread";
  // Special thread names.
  static constexpr const char* c_tokenStartupFlag = "AutoPlay";
  // A thread of this name loads stopped and dormant, ignores its trigger callback and goes dormant
  // again on Reset.
  static constexpr const char* c_tokenCleanUp = "CleanUp";
  // Actor kinds.
  static constexpr const char* c_CameraActorName = "Camera";
  static constexpr const char* c_PlayerActorName = "Player";
  static constexpr const char* c_SceneNodeActorName = "SceneNode";
  // Statement keywords.
  static constexpr const char* c_tokenCameraPunctuation = "cameraPunctuation";
  static constexpr const char* c_tokenWaitTime = "waitTime";
  // Entries of this kind can wrap another action, which is how a stopping thread finds the sounds
  // it must silence.
  static constexpr const char* c_tokenDoAction = "doAction";
  static constexpr const char* c_tokenTriggerEvent = "triggerEvent";
  static constexpr const char* c_tokenPlaySound = "playSound";
  static constexpr const char* c_tokenKeyframe = "keyframe";
  static constexpr const char* c_tokenEffect = "specialEffect";
  static constexpr const char* c_tokenCommand = "command";
  static constexpr const char* c_tokenTimeToTake = "timeToTake";
  // Special effects.
  static constexpr const char* c_tokenFadeToColor = "fadeToColor";
  static constexpr const char* c_tokenFadeFromColor = "fadeFromColor";
  static constexpr const char* c_tokenCropIn = "cropIn";
  static constexpr const char* c_tokenCropOut = "cropOut";
  static constexpr const char* c_tokenCameraShake = "cameraShake";
  static constexpr const char* c_tokenHudOn = "hudOn";
  static constexpr const char* c_tokenHudOff = "hudOff";
  // Capitalised unlike the effects around it; "motionBlurOn" would not match.
  static constexpr const char* c_tokenMotionBlurOn = "MotionBlurOn";
  static constexpr const char* c_tokenMotionBlurOff = "MotionBlurOff";
  static constexpr const char* c_tokenLensFilterOn = "lensFilterOn";
  static constexpr const char* c_tokenLensFilterOff = "lensFilterOff";
  static constexpr const char* c_tokenHQMessage = "hqMessage";
  // Extends "hqMessage", so a prefix test for that word would accept this one too.
  static constexpr const char* c_tokenHQMessageOff = "hqMessageOff";
  // Commands.
  static constexpr const char* c_tokenDisableEarlyOut = "DisableEarlyOut";
  static constexpr const char* c_tokenConvertFromLocalSpace = "ConvertFromLocalSpace";
  static constexpr const char* c_tokenSetReferencePosition = "SetReferencePosition";
  static constexpr const char* c_tokenWalkHeliant = "WalkHeliant";
  static constexpr const char* c_tokenWarpInHeliant = "WarpInHeliant";
  static constexpr const char* c_tokenSuspendHeliant = "SuspendHeliant";
  static constexpr const char* c_tokenSetHeliantState = "SetHeliantState";
  static constexpr const char* c_tokenHideHeliant = "HideHeliant";
  static constexpr const char* c_tokenShowHeliant = "ShowHeliant";
  static constexpr const char* c_tokenDisableCreatures = "DisableCreatures";
  static constexpr const char* c_tokenEnableCreatures = "EnableCreatures";
  static constexpr const char* c_tokenIntroduceEpisode = "IntroduceEpisode";
  static constexpr const char* c_tokenEpisodeComplete = "EpisodeComplete";
  static constexpr const char* c_tokenEpisodeFailed = "EpisodeFailed";
  static constexpr const char* c_tokenResumeGame = "ResumeGame";
  // Contains "CleanUp" but is a word of its own: a thread with this name gets none of the special
  // handling.
  static constexpr const char* c_tokenTriggerCleanUp = "TriggerCleanUp";
  static constexpr const char* c_tokenSwitchMidEpisodeTransition = "SwitchMidEpisodeTransition";
  static constexpr const char* c_tokenHQRequestConfirmation = "HQRequestConfirmation";
  // Parameter types and the Bool values.
  static constexpr const char* c_tokenString = "String";
  // The three vector types differ only in their digit, so a shortened comparison would confuse
  // them.
  static constexpr const char* c_tokenVector2D = "Vector2D";
  static constexpr const char* c_tokenVector3D = "Vector3D";
  static constexpr const char* c_tokenVector4D = "Vector4D";
  static constexpr const char* c_tokenFloat = "Float";
  static constexpr const char* c_tokenInt = "Int";
  static constexpr const char* c_tokenColor = "Color";
  static constexpr const char* c_tokenBool = "Bool";
  // Lower case, unlike the type name "Bool"; "True" does not match.
  static constexpr const char* c_tokenTrue = "true";
  static constexpr const char* c_tokenFalse = "false";
};
