// A tone library held by the sound driver under a handle: created, loaded, unloaded and queried by RPC.
#pragma once
#include "sound/library/AU_ToneLibrary.h"

#include <iterator>

// Loads requested and not yet finished (the driver's own figure replaces it every frame), and the time
// of the last load request in seconds.
extern int g_auPendingToneLibraryLoadRequests;
extern float g_auTimeOfLastToneLibraryRequest;

class auToneLibrary_PlayStation2 : public auToneLibrary {
 public:
  enum ContentsCategory { ContentsCategory_Tones = 0, ContentsCategory_Sequences = 1 };

  // The driver's handle for a new library; a refusal (-1) is fatal.
  auToneLibrary_PlayStation2(auAudioDeviceBase& device, unsigned int attributes);
  ~auToneLibrary_PlayStation2() override;

  int GetHandle() const { return m_handle; }

  // Asks the driver for the count, then each name in order; a category other than 0 or 1 is fatal.
  static void EnumerateContents(int handle, int category, std::back_insert_iterator<NameList> out);

 protected:
  bool DoIsAttributeSupported(Attribute attribute) const override { return (GetAttributes() & attribute) != 0; }
  void DoLoad(const qorString& fileName) override;
  void DoUnload() override;
  bool DoIsAvailable() const override;
  NameList DoGetToneNames() const override;
  NameList DoGetSequenceNames() const override;

 private:
  int m_handle;
  bool m_asynchronousLoad;
};
