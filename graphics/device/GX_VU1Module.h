// Plays a small VU1 program with its data straight on the hardware, one step per display field from the
// VSync interrupt, while the render device does not run: the boot loading screen and the warp transition.
// It saves VU1's memories when it starts, drives a double-buffered display of its own and restores VU1 after.
#pragma once
#include <cstdint>

struct gxVU1DoubleBuffer;

class VU1Module {
 public:
  // The module, created on first use (parameter word 0xFFFF, not PAL, interlaced, not running).
  static VU1Module* GetInstance();
  // Whether the module exists, without creating it.
  static bool Exists();
  // Frees owned code and data and the module.
  static void Shutdown();

  // name + ".bin" as the code and name + ".dat" as the data; true when both opened.
  bool Load(const char* name);
  // Reads the whole file into a buffer of its own; false when the file does not open. A file larger than
  // VU1's 16 KiB memory is fatal.
  bool LoadCodeFile(const char* path);
  bool LoadDataFile(const char* path);
  // Uses the caller's buffer, which must outlive the module's use of it (too large is fatal).
  bool LoadCodeFile(const std::uint32_t* words, int size);
  bool LoadDataFile(const void* data, int size);

  // Saves VU1's memories, sets up the display, loads code and data, and clears the area after the two
  // buffers that the first read circuit shows.
  static void Start();
  // One display field: swap buffers, write the frame parameters, run the program at micro address 0. Meant
  // for the VSync interrupt; does nothing while the module is not started.
  static void DoFrame();
  // Restores VU1's memories (nothing without Start).
  static void Stop();
  // Clears both buffers through the GIF FIFO.
  void ClearScreen();
  // Writes VU1 data quadword `index` (0-1023; outside is fatal) while started; does nothing otherwise.
  void LoadVU1Data(int index, const std::uint32_t value[4]);

  void SetParameter(int parameter) { m_parameter = parameter; }
  int GetParameter() const { return m_parameter; }
  void SetPal(bool pal) { m_pal = pal; }
  void SetInterlaced(bool interlaced) { m_interlaced = interlaced; }
  int GetFrameCounter() const { return m_frameCounter; }
  bool IsRunning() const { return m_running; }

  // The display set-up: 640 x 256 (PAL) or 640 x 224, GS reset, two buffers and their packets.
  static void videoInit(gxVU1DoubleBuffer* buffer, bool pal, bool interlaced);
  // Shows the buffer of `field` and sends its draw environment and clear; safe in interrupt context.
  static void GsSwapDBuff(gxVU1DoubleBuffer* buffer, int field);

 private:
  VU1Module() = default;
  ~VU1Module();
  VU1Module(const VU1Module&) = delete;
  VU1Module& operator=(const VU1Module&) = delete;

  void FreeCode();
  void FreeData();
  void WriteFrameParameters();

  const std::uint32_t* m_code = nullptr;
  int m_codeSize = 0;
  const std::uint8_t* m_data = nullptr;
  int m_dataSize = 0;
  std::uint8_t* m_savedMicro = nullptr;
  std::uint8_t* m_savedData = nullptr;
  int m_frameCounter = 0;
  int m_parameter = 0xFFFF;
  bool m_pal = false;
  bool m_interlaced = true;
  bool m_running = false;
  bool m_ownsCode = true;
  bool m_ownsData = true;
  std::uint32_t m_frameParameters[4] = {};
};
