// The player's settings for the running program, by table index: 4 booleans, 4 integers, 5 floats. Some
// take effect the moment they are set: widescreen, the controller configuration, the music volume. The
// defaults come from the game configuration; nothing stores them on a card.
#pragma once

class gmOptionsData;

class gmOptions {
 public:
  enum NameBool { NameBool_Vibration = 0, NameBool_InvertYAxis = 1, NameBool_LookSpring = 2, NameBool_Widescreen = 3 };
  enum NameInt {
    NameInt_Difficulty = 0,
    NameInt_SoundMode = 1,
    NameInt_ControllerConfiguration = 2,
    NameInt_Unused = 3
  };
  enum NameFloat {
    NameFloat_DialogueVolume = 0,
    NameFloat_EffectsVolume = 1,
    NameFloat_MusicVolume = 2,
    NameFloat_ScreenOffsetX = 3,
    NameFloat_ScreenOffsetY = 4
  };
  enum SoundMode { SoundMode_Off = 0, SoundMode_Mono = 1, SoundMode_Stereo = 2, SoundMode_Surround = 3 };

  static constexpr int kBoolCount = 4;
  static constexpr int kIntCount = 4;
  static constexpr int kFloatCount = 5;

  // Creates the tables at their defaults; the sound layer reads its volumes and sound mode from them.
  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_started; }
  // The configuration's defaults; the controller configuration and the screen position keep their values.
  static void ResetToDefaults();

  // An index outside its table is fatal, before anything is read or stored. Setting applies the value:
  // boolean 3 sets g_isWidescreen, integer 2 becomes player 0's input configuration, float 2 makes the music
  // apply its master volumes.
  static bool GetOptionBool(NameBool name);
  static int GetOptionInt(NameInt name);
  static float GetOptionFloat(NameFloat name);
  static void SetOptionBool(NameBool name, bool value);
  static void SetOptionInt(NameInt name, int value);
  static void SetOptionFloat(NameFloat name, float value);
  static void ApplyOptionBool(NameBool name);
  static void ApplyOptionInt(NameInt name);

 private:
  static gmOptionsData* s_optionsData;
  static bool s_started;
};
