// Block and drawing routines the module's commands share: blocks defined from drawing files,
// reference counts through nested blocks, the names nested in a block and the symbol scale.
#pragma once

#include "host.h"
#include "mfc/collections.h"

// The file name without folder and extension; empty when the path has none.
CString Tvx_FileTitle(const TCHAR* path);
// True when the block table holds the block and it opens; the flag then tells whether it has
// attribute definitions (left as it was otherwise).
bool Tvx_BlockHasAttdefs(const TCHAR* blockName, bool* hasAttdefs);
// The block named by the file name without folder and extension: the existing one, or one defined
// from the file (".dxf" through dxfIn, anything else through readDwgFile). The null id when the
// path has no file name or the file cannot be read or inserted; the name (nameSize characters) is
// written only with a valid id.
AcDbObjectId Tvx_DefineBlockFromFile(const TCHAR* path, TCHAR* name, size_t nameSize);
// Whether a symbol drawing can be inserted and whether its block has attribute definitions: the
// existing block unless `redefine`, else the drawing's model space read from the file.
bool Tvx_PrepareSymbolBlock(const TCHAR* path, bool redefine, bool* hasAttributes);
// References of the named block (any case) in model space, directly or nested at any depth in the
// blocks model space references; a matching reference is not followed. A dynamic block's anonymous
// references count for its name. -1 when model space cannot be read.
int Tvx_CountBlockReferences(const TCHAR* blockName);
// Appends the names of the blocks nested at any depth in the named block, each once (a name
// already in the array is not walked again).
void Tvx_CollectNestedBlockNames(const TCHAR* blockName, CStringArray& names);
// The index of the first entry equal to the text without case; -1 when none.
int Tvx_FindNoCase(const TCHAR* text, const CStringArray& names);
// The block a reference's block stands for: its dynamic block for an anonymous representation that
// carries the host's "AcDbBlockRepBTag" link (1005 handle), else the reference's own block.
AcDbObjectId Tvx_DynamicBlockOf(const AcDbBlockReference* ref);

// The symbol scale of this module, apart from the parts placement's (common Tvx_GetSymbolScale):
// an empty or "DWGSCALE" scale text gives 1.0 here.
namespace symbols {
// The document's "TvxCurSc", "DwgScale" when empty or missing (80 characters).
void GetCurScaleText(TCHAR* text);
// DIMSCALE (1.0 when unreadable or not above 1e-8) times the factor of the scale text; 1.0 for an
// empty or "DWGSCALE" text.
double GetSymbolScale(TCHAR* scaleText, double* dimScale);
}  // namespace symbols
