/*
 * Keeps one object's place in video memory and passes changes on to the partition that holds it.
 * Construction registers the object and destruction removes it, so the partition's child list
 * follows the objects' lifetimes. Allocate lets the partition compute a range, stores it through
 * SetMemoryRange, and the partition's layout handler then hears of it.
 */
#include "graphics/device/GX_VideoMemoryObject.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_VideoMemoryLayoutHandler.h"
#include "graphics/device/GX_VideoMemoryPartition.h"

#include <cstdio>

gxVideoMemoryObject::gxVideoMemoryObject(gxVideoMemoryPartition* partition)
    : m_isFixed(false),
      m_partition(partition),
      m_depth(partition ? partition->GetDepth() + 1 : 0),
      m_name(partition ? "<untitled>" : "root"),
      m_range{0, 0} {
  // The partition only stores the pointer here; the range is still empty, so the default search
  // for a reference in AllocateRange skips this object.
  if (partition) partition->AddChild(this);
}

gxVideoMemoryObject::~gxVideoMemoryObject() {
  if (m_partition) m_partition->RemoveChild(this);
}

const char* gxVideoMemoryObject::GetTypeName() const {
  return "Object";
}

std::string gxVideoMemoryObject::FormatTraceLine() const {
  const std::string indent(static_cast<std::size_t>(2 * m_depth), ' ');
  char label[512];
  if (!m_name.empty()) {
    std::snprintf(label, sizeof label, "%s%-15s \"%s\"", indent.c_str(), GetTypeName(), m_name.c_str());
  } else {
    std::snprintf(label, sizeof label, "%s%-15s", indent.c_str(), GetTypeName());
  }
  char size[32] = "";
  // Rounds up to whole KiB: 1024 bytes print as 1K, 1025 as 2K. An empty range leaves the column
  // blank.
  if (m_range.start != m_range.end)
    std::snprintf(size, sizeof size, "%dK", (m_range.end - m_range.start + 1023) / 1024);
  char where[64];
  std::snprintf(where, sizeof where, "%5s %08x %08x", size, static_cast<unsigned>(m_range.start),
                static_cast<unsigned>(m_range.end));
  char line[640];
  std::snprintf(line, sizeof line, "%-42s  %s\n", label, where);
  return line;
}

void gxVideoMemoryObject::TraceText(const std::string& line) const {
  qorPlatformOutputDebugString(line.c_str());
}

void gxVideoMemoryObject::Trace() {
  TraceText(FormatTraceLine());
}

void gxVideoMemoryObject::SetMemoryRange(const gxVideoMemoryRange& range) {
  m_range = range;
  HandleResize();
}

void gxVideoMemoryObject::HandleResize() {
  if (m_partition && m_partition->GetLayoutHandler()) m_partition->GetLayoutHandler()->HandleResize(this);
}

void gxVideoMemoryObject::Allocate(int size, const gxVideoObjectAllocationContext& context) {
  if (m_partition == nullptr) {
    qorPlatformOutputDebugString("Video memory: an object without a partition cannot allocate\n");
    qorFatalErrorMinimal();
  }
  // SetMemoryRange already triggers HandleResize, so the handler gets the resize before the
  // allocation, with the new range stored both times.
  SetMemoryRange(m_partition->AllocateRange(size, context));
  if (m_partition->GetLayoutHandler()) m_partition->GetLayoutHandler()->HandleAllocation(this);
}
