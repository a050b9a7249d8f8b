// The console's movie stream: the file is read from the disc in two alternating chunks, a ".pss" program
// stream is demultiplexed into a video ring (its sound into an audio ring fed to a music stream), an ".m2v"
// goes into the ring whole, and the image-processing unit takes the ring's bytes in blocks of at most 4,096
// sent by DMA channel 4 whenever its decoder asks for more. One picture is decoded per display refresh, into
// the texture's 32-bit pixels.
#pragma once
#include "files/PK_File.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "game/movie/FMV_Stream.h"
#include "platform/ipu/IPU_Mpeg.h"

#include <cstdint>
#include <string>

class auMusicStream;
class gxTexturePS2;

// The largest ".pss" picture the decoder's work area is made for; the game's movie player lowers it.
extern int g_fmvPS2_MaxPSSVideoWidth;
extern int g_fmvPS2_MaxPSSVideoHeight;
// Bytes demultiplexed or handed on per fill, set by each stream from the final-media flag.
extern int g_fmvPS2_MaxPSSDemuxPerFrame;
extern int g_fmvPS2_MaxM2VDemuxPerFrame;

class fmvStreamPS2 : public fmvStream {
 public:
  enum Kind : int { Kind_PSS = 0, Kind_M2V = 1 };

  static constexpr int c_blockBytes = 4096;
  static constexpr int c_audioBlockBytes = 8192;
  static constexpr int c_audioHeaderBytes = 40;
  static constexpr int c_subStreamBytes = 4;
  static constexpr int c_chunkGranule = 16384;
  static constexpr int c_missedEndLimit = 10;
  // Sound bytes a decoded frame earns the music stream, per field: 48 kHz stereo 16-bit at 25 and 29.97 fps.
  static constexpr int c_audioPerFieldPAL = 3840;
  static constexpr int c_audioPerFieldNTSC = 3203;
  static constexpr double c_backgroundLinesPerPixel = 0.000151;
  static constexpr int c_musicBufferA = 24576;
  static constexpr int c_musicBufferB = 2;

  fmvStreamPS2(const std::string& file, float frameRate, float volume, int ringSize, int audioStream);
  ~fmvStreamPS2() override;

  void ChangeVolume(float volume) override;

  // State the tests read.
  Kind GetKind() const { return m_kind; }
  float GetFrameRate() const { return m_frameRate; }
  bool IsStarting() const { return m_starting; }
  int GetBackgroundBudget() const { return m_backgroundBudget; }
  int GetFramesDecoded() const { return m_framesDecoded; }
  int GetChunkSize() const { return m_chunkSize; }
  int GetRingSize() const { return m_ringSize; }
  int GetAudioRingSize() const { return m_audioRingSize; }
  int GetAudioCredit() const { return m_audioCredit; }
  int GetAudioPending() const { return m_audioPending; }
  long GetAudioBytesSent() const { return m_audioBytesSent; }
  bool IsVideoEnded() const { return m_videoEnded; }
  const std::uint8_t* GetAudioHeader() const { return m_audioHeader; }
  const std::uint32_t* GetImageData() const { return m_imageData; }
  auMusicStream* GetMusicStream() const { return m_musicStream; }
  int FreeRingSpace() const;
  // The sizes of the blocks sent to the unit so far, in order (the last 64 kept).
  static constexpr int c_blockLogSize = 64;
  int GetBlocksSent() const { return m_blocksSent; }
  int GetBlockLog(int index) const { return m_blockLog[index % c_blockLogSize]; }
  // The offset in the ring, after its start, where the end of the video was stored (-1 while none was).
  int GetVideoEndOffset() const { return m_videoEndOffset; }

 protected:
  void UpdateInternal() override;
  bool GetPropertiesInternal(fmvStreamProperties& properties) const override;
  gxTexture* GetTextureInternal() const override;
  void PlayInternal() override;
  void PauseInternal() override {}
  void UnpauseInternal() override {}
  void StopInternal() override;

 private:
  static int VideoCallback(sceMpeg* mp, const sceMpegCbDataStr* data, void* user);
  static int AudioCallback(sceMpeg* mp, const sceMpegCbDataStr* data, void* user);
  static int NoDataCallback(sceMpeg* mp, const sceMpegCbDataStr* data, void* user);
  static int BackgroundCallback(sceMpeg* mp, const sceMpegCbDataStr* data, void* user);

  [[noreturn]] void Fatal(long offset, const char* check) const;
  void CreateDecoder(int width, int height);
  int FillBuffer(bool wait);
  int OnVideo(const std::uint8_t* data, int length);
  void OnAudio(const std::uint8_t* data, int length);
  int OnNoData();
  void OnBackground();
  void BecomeReady();
  void SendAudioBlock();
  void SavePacing();
  void RestorePacing();
  // No read in progress or waiting and nothing left to demultiplex: the whole file has gone through.
  bool FileDrained() const;
  int WrappedDistance(const std::uint8_t* from, const std::uint8_t* to) const;

  sceMpeg m_mpeg{};
  bool m_decoderMade = false;
  std::uint8_t* m_workArea = nullptr;
  int m_workAreaSize = 0;
  int m_backgroundBudget = 0;
  int m_framesDecoded = 0;
  std::uint32_t* m_imageData = nullptr;
  gxTexturePS2* m_texture = nullptr;
  std::string m_fileName;
  Kind m_kind = Kind_PSS;
  pkFile m_file;
  bool m_readInProgress = false;
  std::uint8_t* m_readBuffer = nullptr;
  int m_chunkSize = 0;
  int m_bytesAvailable = 0;
  int m_consumeOffset = 0;
  int m_nextReadOffset = 0;
  int m_completedReadSize = -1;
  int m_completedReadOffset = 0;
  bool m_fileAtEnd = false;
  // The file offset of the first byte at the consume position, for the reports of bad data.
  long m_consumeFileOffset = 0;
  long m_nextReadFileOffset = 0;
  long m_completedReadFileOffset = 0;
  float m_frameRate = 0.0f;
  bool m_starting = true;
  bool m_playRequested = false;
  std::uint8_t* m_ringStart = nullptr;
  std::uint8_t* m_ringEnd = nullptr;
  int m_ringSize = 0;
  std::uint8_t* m_writePosition = nullptr;
  std::uint8_t* m_transferPosition = nullptr;
  std::uint8_t* m_nextTransferPosition = nullptr;
  std::uint8_t* m_endOfVideoPosition = nullptr;
  bool m_videoEnded = false;
  bool m_fileEndSeen = false;
  bool m_videoRefused = false;
  bool m_savedWaitForEven = false;
  int m_savedField = 0;
  std::uint8_t m_audioHeader[c_audioHeaderBytes] = {};
  auMusicStream* m_musicStream = nullptr;
  std::uint8_t* m_audioRingStart = nullptr;
  std::uint8_t* m_audioRingEnd = nullptr;
  int m_audioRingSize = 0;
  int m_audioCredit = 0;
  int m_audioReadPosition = 0;
  int m_audioWritePosition = 0;
  int m_audioPending = 0;
  bool m_firstAudioPacket = true;
  long m_audioBytesSent = 0;
  int m_blocksSent = 0;
  int m_blockLog[c_blockLogSize] = {};
  int m_videoEndOffset = -1;

  qorMemoryAlignedBlock m_ringBlock;
  qorMemoryAlignedBlock m_readBlock;
  qorMemoryAlignedBlock m_audioBlock;
  qorMemoryAlignedBlock m_workBlock;

  static bool s_streamExists;
  static int s_missedEnds;
};
