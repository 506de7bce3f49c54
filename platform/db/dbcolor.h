// Colours: the ACI palette (0 BYBLOCK, 1-255, 256 BYLAYER), true colours and transparency.
#pragma once

#include <string>

#include "db/acadstrc.h"

// Represents a drawing colour and a transparency as small value types that pair a method with a
// number. The method is the key to the number: the same field holds a palette index under one
// method and packed RGB under another. The low-level colour type does the palette lookups, and the
// wrapper around it adds status results and display names. Transparency works the same way on its
// own, with an alpha that has meaning only under the alpha method.
class TVX_PLATFORM_API AcCmEntityColor {
 public:
  enum ColorMethod : Adesk::UInt8 {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kByDgnIndex = 0xC7,
    kNone = 0xC8
  };
  AcCmEntityColor() = default;
  AcCmEntityColor(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) { setRGB(r, g, b); }

  ColorMethod colorMethod() const { return m_method; }
  // Changes the method and leaves m_value as it was, so the caller must see that the stored number
  // suits the new method.
  void setColorMethod(ColorMethod m) { m_method = m; }
  Adesk::Int16 colorIndex() const;
  void setColorIndex(Adesk::Int16 index);
  void setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b);
  Adesk::UInt8 red() const;
  Adesk::UInt8 green() const;
  Adesk::UInt8 blue() const;
  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByACI() const { return m_method == kByACI; }
  bool isByColor() const { return m_method == kByColor; }
  // Compares the stored form, not the look: palette index 1 and a true colour with the same RGB
  // are unequal because their methods differ.
  bool operator==(const AcCmEntityColor& o) const { return m_method == o.m_method && m_value == o.m_value; }
  bool operator!=(const AcCmEntityColor& o) const { return !(*this == o); }
  // RGB of an ACI index (0x00RRGGBB); 7 is white.
  static Adesk::UInt32 lookUpRGB(Adesk::UInt8 colorIndex);
  // The nearest ACI index of an RGB colour.
  static Adesk::UInt8 lookUpACI(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b);

 private:
  // Tells how m_value is to be read; the two fields have to change together. The defaults pair
  // kByLayer with 256, the BYLAYER index.
  ColorMethod m_method = kByLayer;
  Adesk::UInt32 m_value = 256;  // ACI index, or 0x00RRGGBB
};

// Holds one AcCmEntityColor and forwards the queries to it, so there is no second copy of the
// state to keep in step. Its setters answer an error status where those of the inner type return
// nothing.
class TVX_PLATFORM_API AcCmColor {
 public:
  AcCmColor() = default;
  AcCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
  Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod m);
  bool isByColor() const { return m_color.isByColor(); }
  bool isByLayer() const { return m_color.isByLayer(); }
  bool isByBlock() const { return m_color.isByBlock(); }
  bool isByACI() const { return m_color.isByACI(); }
  bool isForeground() const { return m_color.colorMethod() == AcCmEntityColor::kForeground; }
  bool isNone() const { return m_color.colorMethod() == AcCmEntityColor::kNone; }
  // 0 BYBLOCK, 256 BYLAYER, 1-255 ACI; a true colour gives its nearest ACI index.
  Adesk::UInt16 colorIndex() const;
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
  Acad::ErrorStatus setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b);
  Adesk::UInt8 red() const { return m_color.red(); }
  Adesk::UInt8 green() const { return m_color.green(); }
  Adesk::UInt8 blue() const { return m_color.blue(); }
  // The result has one layout for palette and true colours alike: ACI 7, which is white, gives
  // 0x00FFFFFF.
  Adesk::UInt32 color() const;  // 0x00RRGGBB of the colour (ACI looked up)
  const AcCmEntityColor& entityColor() const { return m_color; }
  // "BYLAYER", "BYBLOCK", "red".."white" for 1-7, the index number, or "r,g,b" for true colours.
  std::wstring colorNameForDisplay() const;
  // No colour-book names are kept, so this and bookName answer null; test the pointer before using
  // it as a string.
  const ACHAR* colorName() const { return nullptr; }
  const ACHAR* bookName() const { return nullptr; }
  bool operator==(const AcCmColor& o) const { return m_color == o.m_color; }
  bool operator!=(const AcCmColor& o) const { return !(*this == o); }

 private:
  AcCmEntityColor m_color;
};

class TVX_PLATFORM_API AcCmTransparency {
 public:
  // These numbers are unrelated to AcCmEntityColor::ColorMethod, where kByLayer is 0xC0 and not 0,
  // so never cast one enum to the other.
  enum transparencyMethod : Adesk::UInt8 { kByLayer = 0, kByBlock = 1, kByAlpha = 2, kErrorValue = 3 };
  AcCmTransparency() = default;
  // Takes a raw alpha, while the double overload takes a percentage. A plain int fits both equally
  // well and does not compile, so write the type out: Adesk::UInt8(128) or 50.0.
  explicit AcCmTransparency(Adesk::UInt8 alpha) { setAlpha(alpha); }
  // A transparency given in percent (0 opaque, 100 clear).
  explicit AcCmTransparency(double alphaPercent) { setAlphaPercent(alphaPercent); }
  void setAlpha(Adesk::UInt8 alpha) {
    m_method = kByAlpha;
    m_alpha = alpha;
  }
  void setAlphaPercent(double percent);
  void setMethod(transparencyMethod m) { m_method = m; }
  transparencyMethod method() const { return m_method; }
  Adesk::UInt8 alpha() const { return m_alpha; }
  double alphaPercent() const { return m_alpha / 255.0; }
  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByAlpha() const { return m_method == kByAlpha; }
  bool isClear() const { return m_method == kByAlpha && m_alpha == 0; }
  // The method is tested too: a default object holds alpha 255 but is ByLayer, so it is neither
  // solid nor clear.
  bool isSolid() const { return m_method == kByAlpha && m_alpha == 255; }
  // The DXF group 440 value: 0x02000000 | alpha for an alpha, 0 for ByLayer, 0x01000000 for ByBlock.
  Adesk::Int32 serializeOut() const;
  // Takes the packed form described for serializeOut, in which 0x02000080 stands for alpha 128.
  void serializeIn(Adesk::Int32 v);
  bool operator==(const AcCmTransparency& o) const { return m_method == o.m_method && m_alpha == o.m_alpha; }
  bool operator!=(const AcCmTransparency& o) const { return !(*this == o); }

 private:
  transparencyMethod m_method = kByLayer;
  Adesk::UInt8 m_alpha = 255;
};
