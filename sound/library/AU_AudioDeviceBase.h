// The one audio device through which every voice, listener, tone library, effects unit and music stream
// is created, with its frame bracket. Public operations are wrappers of the protected Do operations.
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>

// Forward declarations are enough here, because the device handles these types only through
// pointers.
class auAudioDeviceExtension;
class auMicrophone3D;
class auVoice3D;
class auVoiceImmediate;
class auToneLibrary;
class auDigitalFx;
class auMusicStream;

// With no enumerators but a fixed underlying type, this can carry any int value by cast.
enum auDeviceCapability : int {};

class auAudioDeviceBase {
 public:
  // Set by the constructor and cleared by the destructor, so it is null before a device exists and
  // after it is gone.
  static auAudioDeviceBase* s_instance;

  auAudioDeviceBase();
  // The object owns the raw m_state array; a copy would share it and delete it twice.
  auAudioDeviceBase(const auAudioDeviceBase&) = delete;
  auAudioDeviceBase& operator=(const auAudioDeviceBase&) = delete;

  // These five pure virtuals make the class abstract: a concrete device must supply them all,
  // handing its figures back through the three references.
  virtual void QueryIopMemory(int& a, int& b, int& c) = 0;
  virtual void QuerySpuMemory(int& a, int& b, int& c) = 0;
  virtual void QueryIopLocalMemory(int& a, int& b, int& c) = 0;
  virtual void QueryIopStartupMemory(int& a, int& b, int& c) = 0;
  virtual void SilenceVoices() = 0;
  // Virtual, so deleting through a base pointer runs the derived destructor first. The base body
  // can no longer reach a derived DoShutdown, so a derived device has to release its own resources
  // in its own destructor.
  virtual ~auAudioDeviceBase();

  // Connects to auSystem, runs DoStartup and only then sets the started flag, so IsStarted is
  // still false inside DoStartup.
  void Startup();
  void BeginFrame();
  void EndFrame();
  // Already true when DoBeginFrame runs and still true throughout DoEndFrame, so both hooks count
  // as inside the frame.
  bool IsInFrame() const { return m_state[1] != 0; }
  bool IsStarted() const { return m_state[0] != 0; }
  void FlushState() { DoFlushState(); }
  void SetMono(bool mono) { DoSetMono(mono); }
  // False unless the derived device overrides the query.
  bool IsCapabilitySupported(auDeviceCapability capability, int value) const {
    return DoIsCapabilitySupported(capability, value);
  }

  // The create and delete calls below come in pairs. An object goes back through the matching
  // delete, which leaves the way it is freed to the derived device. A create call can return null,
  // so test the result before use, as gmStream does.
  auMicrophone3D* CreateMicrophone3D(unsigned int attributes) { return DoCreateMicrophone3D(attributes); }
  void DeleteMicrophone3D(auMicrophone3D* microphone) { DoDeleteMicrophone3D(microphone); }
  auVoice3D* CreateVoice3D(unsigned int attributes) { return DoCreateVoice3D(attributes); }
  void DeleteVoice3D(auVoice3D* voice) { DoDeleteVoice3D(voice); }
  auVoiceImmediate* CreateVoiceImmediate(unsigned int attributes) { return DoCreateVoiceImmediate(attributes); }
  void DeleteVoiceImmediate(auVoiceImmediate* voice) { DoDeleteVoiceImmediate(voice); }
  auToneLibrary* CreateToneLibrary(unsigned int attributes) { return DoCreateToneLibrary(attributes); }
  void DeleteToneLibrary(auToneLibrary* library) { DoDeleteToneLibrary(library); }
  auDigitalFx* CreateDigitalFx(unsigned int attributes) { return DoCreateDigitalFx(attributes); }
  void DeleteDigitalFx(auDigitalFx* fx) { DoDeleteDigitalFx(fx); }
  auMusicStream* CreateMusicStream(unsigned int attributes) { return DoCreateMusicStream(attributes); }
  void DeleteMusicStream(auMusicStream* stream) { DoDeleteMusicStream(stream); }

  // Null when the device offers no extension of that id.
  auAudioDeviceExtension* CreateExtension(qorString id) { return DoCreateExtension(id); }
  // The base hook does nothing with the pointer; a derived device that allocated the extension can
  // free it with DeleteOwnedExtension.
  void DeleteExtension(auAudioDeviceExtension* extension) { DoDeleteExtension(extension); }

  void OpenZipArchive(const qorString& name, const qorString& second) { DoOpenZipArchive(name, second); }
  void CloseZipArchive(const qorString& name, const qorString& second) { DoCloseZipArchive(name, second); }
  void RefreshDebugManager() const { DoRefreshDebugManager(); }
  void Audit_ShowSoundMemoryFragmentationReport() { DoAudit_ShowSoundMemoryFragmentationReport(); }
  void Audit_ShowCommandQueueProfileReport() { DoAudit_ShowCommandQueueProfileReport(); }

  // Object operations may run outside a frame; their records go with the next BeginFrame.
  static void RequiresFraming(const char*) {}

 protected:
  // The defaults do nothing, so a derived device overrides only what it offers. The default
  // creators return null and the default deleters ignore their argument, so overriding a creator
  // calls for its deleter as well.
  virtual void DoStartup() {}
  virtual void DoShutdown() {}
  virtual void DoBeginFrame() {}
  virtual void DoEndFrame() {}
  virtual void DoFlushState() {}
  virtual bool DoIsCapabilitySupported(auDeviceCapability, int) const { return false; }
  virtual auAudioDeviceExtension* DoCreateExtension(qorString) { return nullptr; }
  virtual void DoDeleteExtension(auAudioDeviceExtension*) {}
  virtual void DoSetMono(bool) {}
  virtual auMicrophone3D* DoCreateMicrophone3D(unsigned int) { return nullptr; }
  virtual void DoDeleteMicrophone3D(auMicrophone3D*) {}
  virtual auVoice3D* DoCreateVoice3D(unsigned int) { return nullptr; }
  virtual void DoDeleteVoice3D(auVoice3D*) {}
  virtual auVoiceImmediate* DoCreateVoiceImmediate(unsigned int) { return nullptr; }
  virtual void DoDeleteVoiceImmediate(auVoiceImmediate*) {}
  virtual auToneLibrary* DoCreateToneLibrary(unsigned int) { return nullptr; }
  virtual void DoDeleteToneLibrary(auToneLibrary*) {}
  virtual auDigitalFx* DoCreateDigitalFx(unsigned int) { return nullptr; }
  virtual void DoDeleteDigitalFx(auDigitalFx*) {}
  virtual auMusicStream* DoCreateMusicStream(unsigned int) { return nullptr; }
  virtual void DoDeleteMusicStream(auMusicStream*) {}
  virtual void DoOpenZipArchive(const qorString&, const qorString&) {}
  virtual void DoCloseZipArchive(const qorString&, const qorString&) {}
  virtual void DoRefreshDebugManager() const {}
  virtual void DoAudit_ShowSoundMemoryFragmentationReport() {}
  virtual void DoAudit_ShowCommandQueueProfileReport() {}

  // Deletes a non-null extension through its virtual destructor.
  void DeleteOwnedExtension(auAudioDeviceExtension* extension);

 private:
  // Byte 0: started; byte 1: in a frame.
  std::uint8_t* m_state;
};
