// The definition's preview slide: the raw slide MSLIDE writes is copied to the preview the library
// tool shows, with colour 255 records made colour 0 on the way.
#pragma once

#include <string>

// The copy of a raw slide's bytes: the 31-byte header as it is, then 16-bit words in the byte order
// the header's byte 29 names; offset vectors, solid fills and common-endpoint vectors keep their
// data bytes, a new-colour-255 word becomes a zero word. A record cut short by the end of the bytes
// is copied as far as it goes.
std::string Def_FilterSlideBytes(const std::string& raw);
// The file copy: false, with "\n[%s]ファイルがオープンできません." printed, when the raw slide cannot
// be read or the preview cannot be written (no preview is left then).
bool Def_FilterSlide(const std::wstring& raw, const std::wstring& preview);

// The variable menu's slide: the figure as the user shows it on screen saved with MSLIDE to the
// temporary folder and filtered into the preview the registration copies beside the definition.
// kDefOk when a preview was made, kDefCancel when the user declined or cancelled.
int PelmarDef_MakeSlide();
