// The formal side of effect parameters: for each formal parameter of its owner (a component or a behaviour)
// a constant, a mapping to an actual parameter of the running effect, or up to six behaviours in sequence.
// Resolving a time group writes the values that are not constant into the owner's value slots.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/effects/parameters/GM_ParameterTypes.h"

class pkSerialiser;
class gmDDE_MeshList;
class gxSceneNode;

// Where model constants come from when set (the effect file tool, which keeps them by name); otherwise the
// model archive loads them from "/FXModels/".
extern gxSceneNode* (*g_gmModelConstantLoader)(const char* name);
class gmParameterReceiver;

class gmParameterReceiverOperator {
 public:
  virtual ~gmParameterReceiverOperator() = default;
  // False stops the walk.
  virtual bool ReceiverOperation(gmParameterReceiver* receiver) = 0;
};

class gmParameterReceiver {
 public:
  // Standard names: an int parameter whose name contains one of the first eight (without regard to case)
  // takes its default; formal lists use all of them for the common parameters.
  static const char* const m_standardParameter_Color;
  static const char* const m_standardParameter_PixelBlendMode;
  static const char* const m_standardParameter_ParticleBufferSize;
  static const char* const m_standardParameter_TextureBlendMode;
  static const char* const m_standardParameter_TextureClampMode;
  static const char* const m_standardParameter_TextureFilterMode;
  static const char* const m_standardParameter_DepthComparison;
  static const char* const m_standardParameter_DepthWrite;
  static const char* const m_standardParameter_Texture;
  static const char* const m_standardParameter_TexturePaletteIndex;
  static const char* const m_standardParameter_AlphaMin;

  // Settings of the former particle layout that records of older files carry ("Time Width" and
  // "Enable Infinite Loop"); they keep what the last such file set.
  static float s_timeWidth;
  static int s_infiniteLoop;

  // `slots` belongs to the owner, one per formal parameter.
  gmParameterReceiver(gmParameterSlot* slots, const gmParameterDescriptionFormal* formal);
  virtual ~gmParameterReceiver();
  gmParameterReceiver(const gmParameterReceiver&) = delete;
  gmParameterReceiver& operator=(const gmParameterReceiver&) = delete;

  virtual const char* GetFormalParameterDisplayName(int index, const gmParameterDescription* actual);
  // Reads or writes the records; reading matches them to formal parameters by name.
  virtual void Serialise(pkSerialiser& s, const gmParameterDescription* actual, gmDDE_MeshList* meshes);
  virtual void ConstantOnlyParameterChanged() {}
  virtual const char* GetContextName();

  void InitialiseParameterMetaType(int index);
  void DeallocateParameterMetaType(int index);
  void SetIntConstant(int index, int value);
  void SetFloatConstant(int index, float value);
  void SetVector2DConstant(int index, const float* value);
  void SetVector3DConstant(int index, const float* value);
  void SetVector4DConstant(int index, const float* value);
  void SetPointerConstant(int index, void* value);
  void SetParameterMapping(int index, int actual);

  int GetIntConstant(int index) const { return m_slots[index].i; }
  void* GetTextureConstant(int index) const { return m_slots[index].p; }
  int GetParameterMetaType(int index) const { return m_records[index].kind; }
  int GetParameterMapping(int index) const { return m_records[index].mapping; }
  const gmParameterMetaType& GetRecord(int index) const { return m_records[index]; }
  gmParameterSlot GetSlot(int index) const { return m_slots[index]; }
  const gmParameterDescriptionFormal* GetFormalList() const { return m_formal; }
  int GetFormalCount() const { return m_count; }

  // The changed flag, or any behaviour's.
  bool GetChanged() const;
  void SetChanged(bool changed) { m_changed = changed; }
  bool GetNeedsResolve() const { return m_needsResolve; }
  int GetResolveEnd(int group) const { return m_groups[group].resolveEnd; }
  int GetGroupFirst(int group) const { return m_groups[group].first; }
  int GetGroupEnd(int group) const { return m_groups[group].end; }

  void CopyParameterReciever(const gmParameterReceiver* source);

  void ResolveParameters_Internal(gmParameterTimeType group, float time, const gmParameterSlot* actual);
  void ResolveParameter(float time, const gmParameterSlot* actual, int index);

  // The index of the first formal parameter named so exactly, or -1.
  int FindFormalIndex(const char* name) const;

  static void gmForEachReceiver(gmParameterMetaType* records, int count, gmParameterReceiverOperator* op);

 protected:
  void RecomputeResolveEnds();
  void ResolveOne(int index, float time, const gmParameterSlot* actual);

  bool m_changed = false;
  bool m_needsResolve = false;
  gmParameterMetaType* m_records = nullptr;
  gmParameterSlot* m_slots;
  const gmParameterDescriptionFormal* m_formal;
  int m_count = 0;
  // Components: 1 makes the host fade the component when its span runs out and draw it after a clip.
  int m_fadesOnKill = 0;
  struct Group {
    int first;
    int end;
    int resolveEnd;
  } m_groups[c_parameterTimeGroupCount] = {};

 private:
  // Reads or writes the data of one record after its kind and type; false rejects it.
  bool SerialiseRecordValue(pkSerialiser& s, int version, int kind, int type, const char* name,
                            const gmParameterDescription* actual, gmDDE_MeshList* meshes, gmParameterMetaType& record,
                            gmParameterSlot& slot);
};
