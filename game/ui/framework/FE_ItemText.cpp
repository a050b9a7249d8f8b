/*
 * Draws one string in a font loaded by file name and placed within a box. The fields come from a
 * data object or a serialised block. Moving in loads the font, and Render_Setup then hands style,
 * font and position to the drawer and works out where the text starts. Render only uses those
 * results, so a new box, size, colour or alignment shows after the next Render_Setup, while a new
 * string is drawn at once but at the position worked out for the old one.
 */
#include "game/ui/framework/FE_ItemText.h"

#include "files/PK_Serialiser.h"
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/framework/FE_Screen.h"
#include "graphics/device/GX_Font.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"

namespace {

constexpr char kFocusedPrefix[] = "+ ";
constexpr char kDisabledPrefix[] = "- ";
// The 2-D text's alignments for right and centred text.
constexpr int kStyleRight = gxxText2DStyle::TextAlignRight;
constexpr int kStyleCentre = gxxText2DStyle::TextAlignCentre;
// The data's colours are at least half opaque.
constexpr std::uint32_t kOpaqueBit = 0x80000000u;

}  // namespace

feItemText::feItemText() : m_drawer(std::make_unique<gxxText2D>(nullptr)) {}

// Defined here because the header only declares gxxText2D, and the unique_ptr needs the full type
// to delete it.
feItemText::~feItemText() = default;

// The constructor takes red, green, blue, alpha, while alpha sits in the top byte: 0x80FF0000
// gives red 1, green 0, blue 0 and alpha 128/255, about 0.5.
gxColor feItemText::ColourFromPacked(std::uint32_t packed) {
  auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFF) / 255.0f; };
  return gxColor(channel(16), channel(8), channel(0), channel(24));
}

// Channels are cut, not rounded: 0.5 scales to 127.5 and is stored as 127.
std::uint32_t feItemText::PackedFromColour(const gxColor& colour) {
  auto channel = [](float value, int shift) {
    // Values far outside 0 to 1 (and not-a-number) would not fit an int.
    const float scaled = value * 255.0f;
    const int whole = scaled > -1.0e9f && scaled < 1.0e9f ? static_cast<int>(scaled) : 0;
    // The mask stops a channel from spilling into its neighbours. A value above 1 therefore wraps
    // instead of clamping: 2.0 scales to 510 and is stored as 254.
    return (static_cast<std::uint32_t>(whole) & 0xFF) << shift;
  };
  return channel(colour.a, 24) | channel(colour.r, 16) | channel(colour.g, 8) | channel(colour.b, 0);
}

void feItemText::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

// Takes the numbers off in the reverse of GetVersion's order: this class's number was added last,
// so it must be removed before the base looks at the chain.
bool feItemText::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}

void feItemText::SetText(const char* text) {
  m_text = text != nullptr ? text : "";
}

void feItemText::SetText(const std::string& text) {
  m_text = text;
}

// The text is a copy made now, so a later change of the string table reaches it only when the
// label is set again. SetText leaves the label alone, and it is the label, not the text, that
// serialiseTextFields writes.
void feItemText::SetTextLabel(const std::string& label) {
  m_label = label;
  parlix::stringtable::StringTable_String text(label.c_str(), parlix::stringtable::GetDefaultStringTable());
  SetText(std::string(text.c_str()));
}

bool feItemText::LoadResources() {
  if (!feItem::LoadResources()) return false;
  m_font = gxxFontManager::LoadFont(m_fontFile);
  if (m_font == nullptr) {
    // The fatal call takes no text, so the font's name has to be put out first.
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("feItemText: font \"%s\" did not load\n", m_fontFile.c_str()));
    qorFatalErrorMinimal();
  }
  return true;
}

// The font is given back by file name, so m_fontFile must still hold the name it was loaded under.
// The member and the drawer both drop the pointer, so neither refers to a font that has been given
// back.
bool feItemText::UnloadResources() {
  if (!feItem::UnloadResources()) return false;
  gxxFontManager::UnloadFont(m_fontFile);
  m_font = nullptr;
  m_drawer->SetFont(nullptr);
  return true;
}

// Loading must come first, since Render_Setup measures with the font. The item is Active while its
// screen may still be moving in, and the screen's own step to Active then passes over it.
void feItemText::ExecTransition_MoveIn() {
  LoadResources();
  SetTransition(feTransition_Active);
  Render_Setup();
}

void feItemText::ExecTransition_Inactive() {
  UnloadResources();
}

void feItemText::Update(float) {
  const feScreen* screen = GetParentScreen();
  // Covers a screen fraction that lands on 0 without going below it. With speed 1 and steps of
  // 0.25 the fourth step gives exactly 0, the screen stays in MoveOut until its next update, and
  // the item leaves by itself now.
  if (GetTransition() == feTransition_MoveOut && screen != nullptr && screen->GetTransitionFraction() == 0.0f) {
    SetTransition(feTransition_Inactive);
  }
}

void feItemText::Render_Setup() {
  m_style.SetColor(m_colour);
  m_style.SetSizeScale(m_size);
  m_drawer->SetStyle(m_style);
  m_drawer->SetFont(m_font);
  if (m_font != nullptr) {
    // Measuring records the font's texture scale, which the conversion below uses.
    m_drawer->GetLength("A", nullptr);
    mlVector2D height;
    // Turns the font's greatest height into pixels for the style; only y of the result is used.
    m_drawer->UnitToPixel(height, mlVector2D(0.0f, m_font->GetMaxHeight()));
    m_style.SetHeight(height.y);
  }
  // Comes last because it measures the text with the size, font and height set above.
  Render_SetupAlignment();
}

void feItemText::Render_SetupAlignment() {
  gxxText2DContext context;
  // The text is measured against the whole box first; the context is set again below once the
  // offset is known.
  context.Init(m_x, m_y, m_width, m_height);
  m_drawer->SetContext(context);
  m_drawer->SetStyle(m_style);
  mlVector2D extent(0.0f, 0.0f);
  if (m_font != nullptr) m_drawer->GetLength(m_text.c_str(), &extent);
  if (m_hAlign == c_right)
    m_style.SetAlignment(kStyleRight);
  else if (m_hAlign == c_centre)
    m_style.SetAlignment(kStyleCentre);
  // The y axis runs upward, so moving the text down means subtracting. In a box 100 high at y 500,
  // text 20 high gets offset 40 in the middle (y 460, 60 left) and 80 at the bottom (y 420, 20
  // left). Text taller than the box gives a negative offset and moves up instead.
  const float offset = m_vAlign == c_middle ? (m_height - extent.y) / 2.0f : m_vAlign == c_bottom ? m_height - extent.y : 0.0f;
  m_renderPosition.Set(m_x, m_y - offset);
  context.Init(m_renderPosition.x, m_renderPosition.y, m_width, m_height - offset);
  m_drawer->SetContext(context);
  m_drawer->SetStyle(m_style);
}

void feItemText::Render() {
  // Without a loaded font nothing is drawn, prefixes included.
  if (m_font == nullptr) return;
  if (IsFocused()) Render_AsFocused();
  if (IsFlags_Disabled()) Render_AsDisabled();
  m_drawer->RenderImmediate(m_text.c_str(), m_renderPosition, 0.0f);
}

void feItemText::Render_AsFocused() {
  RenderPrefix(kFocusedPrefix);
}

void feItemText::Render_AsDisabled() {
  RenderPrefix(kDisabledPrefix);
}

void feItemText::RenderPrefix(const char* prefix) {
  const float width = m_drawer->GetLength(prefix, nullptr);
  // With the text at x 100 and a prefix 12 wide, the prefix is placed at 88.
  m_drawer->RenderImmediate(prefix, mlVector2D(m_renderPosition.x - width, m_renderPosition.y), 0.0f);
}

float feItemText::DisplayHeight() const {
  const feScreen* screen = GetParentScreen();
  const gxRenderDeviceBase* device = screen != nullptr ? screen->GetDevice() : nullptr;
  return device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).height) : 0.0f;
}

// As feItem is a virtual base, a derived class can call BrindleTextFields alone and not read the
// item's fields twice.
void feItemText::BrindleToMirelle() {
  feItem::BrindleToMirelle();
  BrindleTextFields();
}

void feItemText::BrindleTextFields() {
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_x = dbUtil::Get(object, "m_X", 0.0f);
  m_y = dbUtil::Get(object, "m_Y", 0.0f);
  m_width = dbUtil::Get(object, "m_Width", 0.0f);
  m_height = dbUtil::Get(object, "m_Height", 0.0f);
  const float height = DisplayHeight();
  // Flips y to run upward: 100 on a display 720 high becomes 620. Without a device the height is 0
  // and y stays as the data has it.
  if (height != 0.0f) m_y = height - m_y;
  const int align = dbUtil::GetEnum(object, "m_TextAlign.horizontal", 0);
  // The data numbers alignments differently from the enum: 0 is centre and 1 is left there, and
  // other values count as right.
  m_hAlign = align == 0 ? c_centre : align == 1 ? c_left : c_right;
  m_size = dbUtil::Get(object, "m_Size", 1.0f);
  const int packed = dbUtil::Get(object, "m_Color", static_cast<int>(0xFFFFFFFFu));
  // Sets the top bit of alpha, so 0x00 becomes 0x80 and 0x40 becomes 0xC0. The serialised form
  // does not get this bit.
  m_colour = ColourFromPacked(static_cast<std::uint32_t>(packed) | kOpaqueBit);
  SetTextLabel(dbUtil::Get(object, "m_TextLabel", qorEmptyString).c_str());
  m_fontFile = dbUtil::Get(object, "m_FontFile", qorEmptyString).c_str();
}

void feItemText::serialiseData(pkSerialiser& s) {
  feItem::serialiseData(s);
  serialiseTextFields(s);
}

void feItemText::serialiseTextFields(pkSerialiser& s) {
  // The file's y runs down from the top of the display.
  const float height = DisplayHeight();
  // Writing needs both flips: on a display 720 high, 620 goes out as 100 and is then turned back.
  // When reading, the first flip is overwritten by the file's value and the second turns that
  // value upward.
  if (height != 0.0f) m_y = height - m_y;
  serialisePoint(s, m_x, m_y);
  if (height != 0.0f) m_y = height - m_y;
  s.Serialise(m_width);
  s.Serialise(m_height);
  qorString align(m_hAlign == c_centre ? "centre" : m_hAlign == c_right ? "right" : "left");
  s.StringData(align);
  s.Serialise(m_size);
  // Locals carry the converted fields both ways: filled from the members for writing, overwritten
  // by the stream when reading and copied back below.
  unsigned int packed = PackedFromColour(m_colour);
  s.Serialise(packed);
  qorString label(m_label.c_str());
  qorString font(m_fontFile.c_str());
  s.StringData(label);
  s.StringData(font);
  if (s.Input()) {
    // Matching part of the word accepts both "centre" and "center"; an unknown word becomes left.
    m_hAlign = align.find("cent") != qorString::npos ? c_centre : align.find("right") != qorString::npos ? c_right : c_left;
    m_colour = ColourFromPacked(packed);
    m_fontFile = font.c_str();
    SetTextLabel(label.c_str());
  } else {
    s.TextNewLine();
  }
}
