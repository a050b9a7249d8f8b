/*
 * Builds a report, writes it to the debug output and, unless the exit switch is cleared, ends the
 * program. qorFatalError takes the type and location from g_qorMessageDialogType and
 * g_qorFatalErrorContext, so both must be set before it is called. qorFatalErrorMinimal supplies a
 * fixed text and location, and ends in the exit call whatever the switch says. The counters, the
 * nesting flag and the report buffer are shared by all reports.
 */
#include "foundation/support/QOR_FatalError.h"

#include "platform/cdvd/CD_Clock.h"
#include "platform/ee/EE_Process.h"

#include <cstdio>
#include <cstring>

namespace {

// Names of the dialog types in report titles, by qorMessageDialogType.
const char* const kQorDialogTypeNames[qorMessageDialogType_Count] = {"Message", "Warning", "ERROR", "FATAL ERROR"};

// Where every fatal report says it comes from.
const char* const kQorMinimalFatalErrorText = "Generic fatal error";
const char* const kQorMinimalFatalErrorFile = "QOR_PlatformSupport";
constexpr int kQorMinimalFatalErrorLine = 639;

const char* const kQorBuildConfiguration = "Retail";

const char* const kQorNestedFatalErrorWarning = "qorFatalError() -- WARNING: already handling another fatal error!\n";
// 78 "=" and a newline.
const char* const kQorReportRuler = "==============================================================================\n";

constexpr int kQorReportBufferSize = 4096;
constexpr int kQorTimeStampBufferSize = 100;
constexpr int kQorLocationBufferSize = 1000;
// Function names of this length or more are cut to kQorFunctionNameKept characters and "...".
constexpr std::size_t kQorFunctionNameCut = 140;
constexpr int kQorFunctionNameKept = 136;
constexpr std::size_t kQorConfigurationTextSize = 32;

// One counter for each dialog type, so warnings and errors are numbered separately, each from #1.
int s_qorMessageCounters[qorMessageDialogType_Count] = {0, 0, 0, 0};
// Set while a fatal error is being handled; it is cleared only when qorFatalError returns, which
// needs g_qorExitOnFatalError to be false.
bool s_qorHandlingFatalError = false;
qorDisplayFatalErrorCallback s_qorDisplayFatalErrorCallback = nullptr;
qorFatalErrorShutDownCallback s_qorFatalErrorShutDownCallback = nullptr;
// Separate from the shared debug-format buffer, because the text being reported may itself lie in
// that one.
char s_qorReportBuffer[kQorReportBufferSize];
char s_qorMemoryConfiguration[kQorConfigurationTextSize] = "";

// Bounded copy that always terminates (at most size - 1 characters of `text`).
void qorCopyConfigurationText(char* to, std::size_t size, const char* text) {
  // Null clears the setting. The size must be at least 1, since size - 1 would otherwise wrap
  // around.
  if (text == nullptr) text = "";
  std::size_t length = strnlen(text, size - 1);
  std::memcpy(to, text, length);
  to[length] = '\0';
}

int qorFromBcd(std::uint8_t value) {
  return (value >> 4) * 10 + (value & 0x0F);
}

}  // namespace

// The display callback runs only when this is true and a callback is registered; the debug output
// gets the report either way.
bool g_qorDisplayFatalError = false;
bool g_qorExitOnFatalError = true;
char g_qorProgramShortNameAndVersion[32] = "";

void qorFatalErrorMinimal() {
  const qorDebugEventContext context = {"", nullptr, kQorMinimalFatalErrorFile, kQorMinimalFatalErrorLine};
  qorInternal::MessageDialogStream::s_instance << qorMessageDialogType_FatalError << context
                                               << qorInternal::FormatDebugString("%s", kQorMinimalFatalErrorText);
  // The report path returns only with the exit switch cleared; the caller still cannot go on.
  qorInternal_ExitApplication();
}

// Writes the file, offset and failed check first, because the generic report that follows carries
// none of them. A null or empty name is shown as <memory>, and a line over 511 characters is cut.
void qorFatalBadData(const char* file, long offset, const char* check) {
  char line[512];
  std::snprintf(line, sizeof line, "Bad data in %s at offset %ld: %s\n",
                file != nullptr && file[0] != '\0' ? file : "<memory>", offset, check != nullptr ? check : "");
  qorPlatformOutputDebugString(line);
  qorFatalErrorMinimal();
}

void qorInternal_StandardLibraryError() {
  qorSetTraceMask(0xFFFFFFFFu);
  qorFatalErrorMinimal();
}

void qorFatalError(const char* text) {
  // First, so that no microprogram keeps drawing from data the failure may have left stale.
  if (s_qorFatalErrorShutDownCallback != nullptr) s_qorFatalErrorShutDownCallback();
  // Turns on every trace channel, so traces from here on are not masked out.
  qorSetTraceMask(0xFFFFFFFFu);
  const qorMessageDialogType type = g_qorMessageDialogType;
  // Only the fatal type looks for nesting and dumps the stack; the other types go straight to the
  // report.
  if (type == qorMessageDialogType_FatalError) {
    qorFatalError_CheckForNestedErrors();
    qorFatalError_DisplayStackDump();
  }
  const qorDebugEventContext context = g_qorFatalErrorContext;
  char* report = qorFatalError_CreateMessage(type, text, context.function, context.file, context.line);
  qorFatalError_DisplayMessage(report);
  if (g_qorDisplayFatalError && s_qorDisplayFatalErrorCallback != nullptr) s_qorDisplayFatalErrorCallback(report);
  if (g_qorExitOnFatalError) qorInternal_ExitApplication();
  s_qorHandlingFatalError = false;
}

// Returns the static report buffer, so the next report overwrites the text. An out-of-range type
// is fatal, since it indexes both the name table and the counters.
char* qorFatalError_CreateMessage(qorMessageDialogType type, const char* text, const char* function, const char* file,
                                  int line) {
  if (type < 0 || type >= qorMessageDialogType_Count) qorFatalErrorMinimal();
  if (text == nullptr) text = "";
  if (file == nullptr) file = "";

  char title[32];
  std::snprintf(title, sizeof title, "%s #%d", kQorDialogTypeNames[type], ++s_qorMessageCounters[type]);

  char timeStamp[kQorTimeStampBufferSize] = {};
  qorInternal_GetTimeStamp(timeStamp);

  char location[kQorLocationBufferSize] = {};
  // Messages and warnings leave the location empty, so their reports end after the text.
  if (type == qorMessageDialogType_Error || type == qorMessageDialogType_FatalError) {
    std::snprintf(location, sizeof location, "\nfile/line: %s (%d)\n", file, line);
    if (function != nullptr && function[0] != '\0') {
      std::size_t used = std::strlen(location);
      // A name of 139 characters is printed whole; one of 140 becomes 136 plus the three dots,
      // again 139.
      if (std::strlen(function) >= kQorFunctionNameCut) {
        std::snprintf(location + used, sizeof location - used, "function:  %.*s...\n", kQorFunctionNameKept, function);
      } else {
        std::snprintf(location + used, sizeof location - used, "function:  %s\n", function);
      }
    }
  }

  std::size_t textLength = std::strlen(text);
  // Adds a newline only if the text lacks one, so the location block or the closing ruler starts
  // on its own line.
  const char* textEnd = (textLength > 0 && text[textLength - 1] == '\n') ? "" : "\n";
  // The title is padded to 15 characters and a space, which matches the 16-space indent that puts
  // the configuration line under the time stamp. The whole report is cut at 4,095 characters, and
  // as the location follows the text, a very long text pushes it out.
  std::snprintf(s_qorReportBuffer, sizeof s_qorReportBuffer, "%-15s %s\n                %s %s %s\n\n%s%s%s%s", title,
                timeStamp, s_qorMemoryConfiguration, kQorBuildConfiguration, g_qorProgramShortNameAndVersion, text,
                textEnd, location, "");
  return s_qorReportBuffer;
}

void qorFatalError_DisplayMessage(const char* report) {
  qorPlatformOutputDebugString("\n");
  qorPlatformOutputDebugString(kQorReportRuler);
  qorPlatformOutputDebugString(report);
  qorPlatformOutputDebugString(kQorReportRuler);
}

// Tests before setting the flag, so the first fatal error passes silently. A nested one only adds
// the warning and is then reported like any other.
void qorFatalError_CheckForNestedErrors() {
  if (s_qorHandlingFatalError) qorPlatformOutputDebugString(kQorNestedFatalErrorWarning);
  s_qorHandlingFatalError = true;
}

void qorFatalError_DisplayStackDump() {
  qorTraceStackDump();
}

void qorDisplayFatalErrorSetCallback(qorDisplayFatalErrorCallback callback) {
  s_qorDisplayFatalErrorCallback = callback;
}

void qorFatalErrorSetShutDownCallback(qorFatalErrorShutDownCallback callback) {
  s_qorFatalErrorShutDownCallback = callback;
}

// The buffer must hold at least kQorTimeStampBufferSize bytes, as no size is passed in. The day
// comes before the month, as in "Time: 09:05:07   Date: 03.11.2024".
void qorInternal_GetTimeStamp(char* buffer) {
  CdClock clock{};
  sceCdReadClock(&clock);
  std::snprintf(buffer, kQorTimeStampBufferSize, "Time: %02d:%02d:%02d   Date: %02d.%02d.%4d", qorFromBcd(clock.hour),
                qorFromBcd(clock.minute), qorFromBcd(clock.second), qorFromBcd(clock.day), qorFromBcd(clock.month),
                2000 + qorFromBcd(clock.year));
}

// Ends the program with status 1, without looking at g_qorExitOnFatalError.
void qorInternal_ExitApplication() {
  platform::ee::Exit(1);
}

void qorSetProgramShortNameAndVersion(const char* text) {
  qorCopyConfigurationText(g_qorProgramShortNameAndVersion, sizeof g_qorProgramShortNameAndVersion, text);
}

// The text appears on the second line of later reports; at most 31 characters are kept.
void qorSetMemoryConfiguration(const char* text) {
  qorCopyConfigurationText(s_qorMemoryConfiguration, sizeof s_qorMemoryConfiguration, text);
}
