// Button image sources: the listings of the image dialog's four groups and the drawing of button
// images. An image entry is four lines: image, tooltip, description, macro.
#pragma once

#include <vector>

#include "cst_module.h"

// The first record (separators skipped) whose image is the file name, without regard to case; -1.
int Tvx_FindCatalogRecordByBitmap(const TCHAR* name, const CstCatalogRecord* records, int count);
// The fixed entry of the user bitmaps 802..809; empty for any other number.
CString Tvx_SpecialBitmapEntry(int number);
// A name of the image folder that is a toolbar bitmap (upper case, "TB_", ".BMP", 10 characters or
// more) of 64..2048 bytes; its number (0 when the three characters after "TB_" are no digits).
bool Tvx_IsToolbarBitmapFile(const CString& name, unsigned long long size, int* number);

// A button string of the host's resource module ("_Button\nICON_16_...\n<line>\n<tooltip>\n<macro>\n
// <help>") as an image entry; false when it is none.
bool Tvx_AcadButtonEntry(const CString& text, CString& entry);

// The toolbars and buttons of a menu file's text (two passes: the help strings, then the lines).
void Tvx_ParseMenuText(const CString& text, CstMenuLists& out);
// The buttons of toolbar `index`; every button for an index at or beyond the toolbar count.
std::vector<CString> Tvx_MenuToolbarButtons(const CstMenuLists& lists, int index);

// The checks of a toolbar bitmap file read into `data` (`read` bytes of a file of `fileSize`):
// empty when it can be drawn, else the message. On success `bitsOffset` is where its pixels start.
CString Tvx_CheckToolbarBitmap(const BYTE* data, size_t read, size_t* bitsOffset);
// The same checks on a bitmap resource (info header, colour table, pixels): 16 x 15 or 16 x 16 and
// everything inside the data; the offset of the pixels, 0 when refused.
size_t Tvx_CheckButtonDib(const BYTE* dib, size_t size);

// Draws a button image into the rectangle: kind 3 the bitmap file of the image folder, kinds 0..2
// the bitmap resource of the group's first module. False when nothing was drawn.
bool Tvx_DrawButtonImage(CDC* dc, int kind, const CString& image, const CRect& r);
