// A bank of tones and sequences that the driver loads from a file into sound memory; voices play its tones
// by name. The library only names the file and asks the driver what it holds.
#pragma once
#include "foundation/support/QOR_String.h"

#include <list>

class auAudioDeviceBase;

class auToneLibrary {
 public:
  using Attribute = unsigned int;
  using NameList = std::list<qorString>;

  auToneLibrary(auAudioDeviceBase& device, unsigned int attributes);
  virtual ~auToneLibrary();
  auToneLibrary(const auToneLibrary&) = delete;
  auToneLibrary& operator=(const auToneLibrary&) = delete;

  bool IsAttributeSupported(Attribute attribute) const { return DoIsAttributeSupported(attribute); }
  void Load(const qorString& fileName);
  void Unload();
  bool IsAvailable() const;
  NameList GetToneNames() const;
  NameList GetSequenceNames() const;

 protected:
  virtual bool DoIsAttributeSupported(Attribute attribute) const = 0;
  virtual void DoLoad(const qorString&) {}
  virtual void DoUnload() {}
  virtual bool DoIsAvailable() const { return true; }
  virtual NameList DoGetToneNames() const { return {}; }
  virtual NameList DoGetSequenceNames() const { return {}; }

  auAudioDeviceBase& GetDevice() const { return m_device; }
  unsigned int GetAttributes() const { return m_attributes; }

 private:
  auAudioDeviceBase& m_device;
  unsigned int m_attributes;
};
