/*
 * Places a part drawing, a parts information marker or both at picked points, steered by a side
 * panel that stays usable during the prompts. The run loop makes sure a drawing is chosen, serves
 * pending panel requests and then places once, until the choice or a placement ends it. Panel
 * callbacks change the job's members directly, or set a request flag and cancel the waiting prompt
 * so that the loop comes round and serves it. The cursor preview reads the same members, so panel
 * changes show at once. Scale, rotation and the redefine choice outlive a run in a static record.
 */
#include "parts_cmd_inparts.h"

#include <algorithm>
#include <cwchar>

#include "balloon_xdata.h"
#include "parts_cmd_infoins.h"
#include "parts_docdata.h"
#include "parts_pointinput.h"
#include "parts_infoedit.h"
#include "parts_library.h"
#include "parts_dialogs.h"
#include "parts_vars.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_dlgsel.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_partsxdata.h"
#include "tvx_pathangle.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_symbolsvc.h"
#include "tvx_undo.h"
#include "tvx_xdata.h"

namespace {

constexpr const wchar_t kUnstable[] = L"\nTvxｴﾗｰ:システムが不安定なため挿入できません.";
// The index in this table is used directly as the info type, so the order has to match the type
// constants.
constexpr const wchar_t* kInfoTypes[] = {L"あり", L"なし", L"部品情報のみ"};

// What a run keeps for the next one while the host runs.
struct KeptOptions {
  // Numbers are kept together with the text as typed, so an entry of 0.50 comes back as 0.50 and
  // not as 0.5.
  double xScale = 1.0;
  wchar_t xText[80] = L"1";
  double yScale = 1.0;
  wchar_t yText[80] = L"1";
  double rotation = 0.0;
  wchar_t rotationText[80] = L"0";
  bool redefine = false;
};
KeptOptions g_kept;

void Keep(wchar_t (&buffer)[80], const CString& text) {
  // wcsncpy writes no terminator when the source fills the count, so the last element is set by
  // hand. A text of 100 characters keeps its first 79.
  std::wcsncpy(buffer, text.GetString(), 79);
  buffer[79] = L'\0';
}

bool EndsWithDwg(const CString& path) {
  return path.GetLength() >= 4 && path.Right(4).CompareNoCase(L".dwg") == 0;
}

bool UsableDrawing(const CString& path) {
  // The extension is tested first, so an empty path is refused without a file search.
  return EndsWithDwg(path) && Tvx_PatternHasFiles(path);
}

// The whole text as a number.
bool ReadNumber(const CString& text, double& value) {
  CString t = text;
  t.Trim();
  // Needed because wcstod consumes nothing from an empty text and would leave the end pointer on
  // the terminator, which the last test takes for success.
  if (t.IsEmpty()) return false;
  wchar_t* end = nullptr;
  value = std::wcstod(t.GetString(), &end);
  // Trailing characters make the text invalid: 1.5 is accepted, 1.5mm stops at the m and is
  // refused.
  return end && *end == L'\0';
}

// Plain half-width digits with a value above zero: 12 and 007 pass, while 0, -3 and full-width
// digits do not.
bool IsPositiveDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return false;
  return _wtoi(text) > 0;
}

short CurrentColourIndex(AcDbDatabase* db) {
  return db ? static_cast<short>(db->cecolor().colorIndex()) : 7;
}

// Colour of the layer, or CECOLOR's index when it cannot be opened.
short LayerColourIndex(AcDbDatabase* db, AcDbObjectId layerId) {
  AcDbLayerTableRecord* layer = nullptr;
  if (layerId.isNull() || acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return CurrentColourIndex(db);
  short index = static_cast<short>(layer->color().colorIndex());
  layer->close();
  return index;
}

// The colour of line-type element `element` as its settings name it ("*" unspecified).
short ElementColourIndex(int element) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  auto read = [&](const wchar_t* format) {
    CString key;
    key.Format(format, element);
    // The element number is padded to three digits, so element 9 reads TvxLineType/Col009.
    wchar_t value[256] = L"";
    Tvx_GetCfgCmnStr(key, value, L"*");
    return CString(value);
  };
  CString col = read(L"TvxLineType/Col%03d"), lay = read(L"TvxLineType/Lay%03d"), lcl = read(L"TvxLineType/Lcl%03d");
  if (col == L"*") return CurrentColourIndex(db);
  int number = _wtoi(col);
  // 256 is AutoCAD's ByLayer index and has to be resolved through a layer. Other numbers are the
  // colour itself, so a setting of 3 returns 3.
  if (number != 256) return static_cast<short>(number);
  if (!db) return CurrentColourIndex(db);
  if (lay == L"*") return LayerColourIndex(db, db->clayer());
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return CurrentColourIndex(db);
  AcDbObjectId layerId;
  bool found = table->getAt(lay, layerId) == Acad::eOk;
  table->close();
  if (found) return LayerColourIndex(db, layerId);
  // The named layer is not in the drawing, so the colour stored for it in the settings stands in,
  // or the current colour when that is unspecified.
  return lcl == L"*" ? CurrentColourIndex(db) : static_cast<short>(_wtoi(lcl));
}

AcDbObjectId FindBlock(const CString& name) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (!db || name.IsEmpty() || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  // Resets the id after a failed lookup, so callers can rely on isNull to mean that there is no
  // such block.
  if (table->getAt(name, id) != Acad::eOk) id = AcDbObjectId();
  table->close();
  return id;
}

}  // namespace

// Cuts folder and extension at the last backslash and last dot: C:\parts\bolt.m8.dwg gives
// bolt.m8. A path without a backslash is returned with its extension.
CString Tvx_PartsBlockNameOf(const CString& path, bool trim) {
  CString name = path;
  int slash = name.ReverseFind(L'\\');
  if (slash >= 0) {
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind(L'.');
    if (dot >= 0) name = name.Left(dot);
  }
  // Strips half-width and full-width spaces at both ends. Block lookups use the trimmed form, the
  // insert command the untrimmed one.
  if (trim) name.Trim(L" \x3000");
  return name;
}

CFuncPartsInfCompoPlace::CFuncPartsInfCompoPlace(CPartsRefBlock* refBlock, CPartsInfoDef* definition,
                                                 BYTE* undoFlag, CDocData* data, std::uint32_t options)
    : m_pRefBlock(refBlock), m_pDefinition(definition), m_pUndoFlag(undoFlag) {
  m_strDlgKey = L"CMDSYMBOL";
  AcDbDatabase* db = Tvx_WorkingDatabase();
  // Parts mode needs model space outside reference editing and the block editor. Elsewhere the job
  // places drawings alone, and the controls for markers and numbers are left untouched.
  if (Tvx_ReadTextVar(L"REFEDITNAME").IsEmpty() && Tvx_ReadIntVar(L"BLOCKEDITOR") != 1 && db &&
      db->currentSpaceId() == db->modelSpaceId()) {
    m_strDlgKey = L"CMDPARTS";
    m_bPartsMode = true;
  }
  BeginJob(data ? &data->RunningCommand : nullptr, options | 0x50);
  TvxDlgSetTextById(1, L"[部品配置]");
  TvxDlgSetTileText(1, L"部品選択");
  m_items.clear();
}

CFuncPartsInfCompoPlace::~CFuncPartsInfCompoPlace() {
  // Options survive a run that had a drawing and two non-zero scales. A scale of 0 is accepted
  // while running but not offered again next time.
  if (!m_strDrawingPath.IsEmpty() && m_dXScale > 1e-8 && m_dYScale > 1e-8) {
    g_kept.xScale = m_dXScale;
    Keep(g_kept.xText, m_strXScale);
    g_kept.yScale = m_dYScale;
    Keep(g_kept.yText, m_strYScale);
    g_kept.rotation = m_dRotation;
    Keep(g_kept.rotationText, m_strRotation);
    g_kept.redefine = m_bRedefine;
    // Outside parts mode the type was forced to drawing only, and saving that would overwrite the
    // user's own choice.
    if (m_bPartsMode) Tvx_SetCfgCmnInt(L"PartsInsInfoType", m_nInfoType);
  }
}

void CFuncPartsInfCompoPlace::Run() {
  SetUp();
  AcDbObjectIdArray before;
  // Snapshot of the block ids before the run, compared with a second one at the end to find what
  // the run added.
  Tvx_GetUserBlockIds(nullptr, before);
  m_dObjectScale = Tvx_GetSymbolScale(nullptr, nullptr);
  while (ChooseDrawing()) {
    // A request that fails or is cancelled returns to the top, where a usable drawing is accepted
    // without a dialog. Requests not reached yet keep their flags and are served on the next pass.
    if (!ReferenceAngle() || !PickNumberFromReference() || !FetchNextNumber()) continue;
    if (!PlaceOne()) break;
    acedCommandS(RTSTR, L"_.REGEN", RTNONE);
  }
  AcDbObjectIdArray after, list = before;
  Tvx_GetUserBlockIds(nullptr, after);
  for (AcDbObjectId id : after)
    if (!before.contains(id)) list.append(id);
  // The old ids come first in the list and their count marks where the added ones begin: with 12
  // before and 3 new, the new ones start at index 12.
  Tvx_PurgeAddedObjects(before.length(), list);
  acedCommandS(RTSTR, L"_.REGEN", RTNONE);
}

void CFuncPartsInfCompoPlace::ApplyInfoTypeModes() {
  if (!m_bPartsMode) return;
  // The number controls make sense just when a marker is placed, so they are off for a drawing
  // alone.
  const int on = m_nInfoType != kDrawingOnly ? 1 : 0;
  TvxDlgModeTileById(6, on);
  TvxDlgModeTileById(7, on);
  TvxDlgModeTextById(13, on, 0);
  TvxDlgModeTextById(14, on, 0);
}

// Locks the angle and number tiles while a request is being served, so a second one cannot be
// started inside it.
void CFuncPartsInfCompoPlace::DisableRequestTiles() {
  TvxDlgModeTileById(4, 0);
  if (m_bPartsMode) {
    TvxDlgModeTileById(6, 0);
    TvxDlgModeTileById(7, 0);
  }
}

void CFuncPartsInfCompoPlace::EnableRequestTiles() {
  TvxDlgModeTileById(4, 1);
  ApplyInfoTypeModes();
}

void CFuncPartsInfCompoPlace::ShowDrawing() {
  TvxDlgSetTextById(2, m_strDrawingPath);
  // Replaces the last three characters: bolt.dwg becomes bolt.SLD. When that slide exists, its
  // path replaces the drawing path in the same panel field.
  CString slide = m_strDrawingPath.Left(m_strDrawingPath.GetLength() - 3) + L"SLD";
  if (GetFileAttributesW(slide) != INVALID_FILE_ATTRIBUTES) TvxDlgSetTextById(2, slide);
  // Fills the items from the drawing, so a marker placed next carries the information of the
  // chosen part.
  if (m_bPartsMode) Tvx_ReadPartsInfoFromDwg(m_strDrawingPath, m_items);
}

void CFuncPartsInfCompoPlace::SetUp() {
  wchar_t text[512] = L"";
  Tvx_GetCfgCurStr(L"TvxParts/SelFile", text, L"");
  m_strDrawingPath = text;
  // The current setting is tried first and the common one second. When neither names an existing
  // drawing, the path stays empty and the run starts with the chooser.
  if (!UsableDrawing(m_strDrawingPath)) {
    text[0] = L'\0';
    Tvx_GetCfgCmnStr(L"TvxParts/SelFile", text, L"");
    m_strDrawingPath = text;
    if (!UsableDrawing(m_strDrawingPath)) m_strDrawingPath.Empty();
  }
  if (!m_strDrawingPath.IsEmpty() && !thunk_tvx_IsExecutableFile(m_strDrawingPath, 0)) m_strDrawingPath.Empty();
  bool clash = false;
  if (!m_strDrawingPath.IsEmpty() && CheckXrefName(m_strDrawingPath, clash, m_blockId) && clash)
    m_strDrawingPath.Empty();

  m_dXScale = g_kept.xScale;
  m_strXScale = g_kept.xText;
  m_dYScale = g_kept.yScale;
  m_strYScale = g_kept.yText;
  m_dRotation = g_kept.rotation;
  m_strRotation = g_kept.rotationText;
  m_bRedefine = g_kept.redefine;
  m_nInfoType = m_bPartsMode ? Tvx_GetCfgCmnInt(L"PartsInsInfoType", kDrawingOnly) : kDrawingOnly;
  // A stored value outside the known types falls back to placing the drawing alone.
  if (m_nInfoType < kDrawingAndInfo || m_nInfoType > kInfoOnly) m_nInfoType = kDrawingOnly;
  m_strNumber.Empty();

  if (m_bPartsMode) {
    // Has to come before ShowDrawing below, which writes the drawing's values into these items.
    m_pDefinition->GetNamedItems(m_items);
    // Resolved once here, because the preview uses it on each cursor move and the lookup reads
    // settings and opens tables.
    m_nMarkerColour = ElementColourIndex(9);
  }
  if (!m_strDrawingPath.IsEmpty()) {
    ShowDrawing();
  } else {
    TvxDlgSetTextById(2, L"");
    // These fields stay disabled until ChooseDrawing has accepted a drawing and enables them
    // again.
    TvxDlgModeTextById(3, 0, 0);
    TvxDlgModeTextById(10, 0, 0);
    if (m_bPartsMode) TvxDlgModeTextById(12, 0, 0);
  }
  TvxDlgSetTextById(5, m_strXScale);
  TvxDlgSetTextById(7, m_strYScale);
  TvxDlgSetTextById(9, m_strRotation);
  TvxDlgSetTileById(5, m_bRedefine ? 1 : 0);
  if (m_bPartsMode) {
    TvxDlgClrCmbList(1);
    for (const wchar_t* type : kInfoTypes) TvxDlgAddCmbList(1, type);
    // List items count from 1 and info types from 0, so type 0 selects item 1.
    TvxDlgSelCmbItem(1, m_nInfoType + 1);
    TvxDlgSetTextById(14, m_strNumber);
    ApplyInfoTypeModes();
  }
}

// False means that the block record could not be opened. A name not used in the drawing yet is a
// success with a null id. The clash flag is raised but not cleared here, so callers must start it
// as false.
bool CFuncPartsInfCompoPlace::CheckXrefName(const CString& path, bool& clash, AcDbObjectId& blockId) {
  AcDbObjectId id = FindBlock(Tvx_PartsBlockNameOf(path, true));
  blockId = id;
  if (id.isNull()) return true;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(kUnstable);
    return false;
  }
  if (block->isFromExternalReference()) clash = true;
  block->close();
  return true;
}

bool CFuncPartsInfCompoPlace::ChooseDrawing() {
  for (;;) {
    // Normal path between placements: the drawing stays chosen and no dialog appears unless the
    // panel asked for another one.
    if (!m_bReselectRequest && UsableDrawing(m_strDrawingPath)) {
      m_bReselectRequest = false;
      return true;
    }
    ArxCmdSetText(L"配置する部品を選択:");
    acutPrintf(L"\n配置する部品を選択:");
    int answer = IDCANCEL;
    {
      CWnd* panel = thunk_getTvxDialog();
      CWnd* parent = panel && ::IsWindow(panel->GetSafeHwnd()) ? panel : CWnd::FromHandle(adsw_acadMainWnd());
      CAcModuleResourceOverride resources(Tvx_PartsInstance());
      CEmbeddedPartsInfoDialog chooser(m_pDefinition, CEmbeddedPartsInfoDialog::kChooser, m_strDrawingPath, parent);
      answer = static_cast<int>(chooser.DoModal());
    }
    if (answer != IDOK) {
      m_bReselectRequest = false;
      // Cancelling the chooser keeps the present drawing and lets the run go on. Without one the
      // false result ends the run.
      return !m_strDrawingPath.IsEmpty();
    }
    wchar_t chosen[512] = L"";
    // The chooser hands its selection over through this setting, not through the dialog object.
    Tvx_GetCfgCurStr(L"TvxParts/SelFile", chosen, L"");
    if (thunk_tvx_IsExecutableFile(chosen, 1)) {
      CString old = m_strDrawingPath;
      AcDbObjectId oldBlock = m_blockId;
      m_strDrawingPath = chosen;
      bool clash = false;
      CheckXrefName(m_strDrawingPath, clash, m_blockId);
      if (!clash) {
        Tvx_SetCfgCmnStr(L"TvxParts/SelFile", m_strDrawingPath);
        ShowDrawing();
        TvxDlgModeTextById(3, 1, 0);
        TvxDlgModeTextById(10, 1, 0);
        if (m_bPartsMode) {
          TvxDlgModeTextById(12, 1, 0);
          ApplyInfoTypeModes();
        }
        m_bReselectRequest = false;
        return true;
      }
      // Path and block id belong together, so both go back to the previous drawing before the
      // chooser opens again.
      m_strDrawingPath = old;
      m_blockId = oldBlock;
      acedAlert(L"外部参照と同じ名前の部品は配置できません。");
      continue;
    }
    // Reached when the selected file was refused. A change requested from the panel then goes on
    // with the previous drawing, otherwise the loop asks again.
    if (m_bReselectRequest) {
      m_bReselectRequest = false;
      return true;
    }
  }
}

bool CFuncPartsInfCompoPlace::ReferenceAngle() {
  if (!m_bAngleRequest) return true;
  DisableRequestTiles();
  m_nInputState = 1;
  ads_point first;
  double angle = 0;
  bool given = false;
  // Takes a base point first and then the angle from it. Cancelling at either step leaves the
  // present rotation unchanged.
  for (int n = 1; n <= 2; ++n) {
    ArxCmdStep(n - 1);
    ArxCmdSetTextById(2, L"角度･Ｘ:");
    CString prompt;
    prompt.Format(L"(角度参照中)%d点目を指示 :", n);
    ArxCmdSetText(prompt);
    int status = n == 1 ? acedGetPoint(nullptr, prompt, first) : acedGetAngle(first, prompt, &angle);
    acutPrintf(L"\n");
    if (status != RTNORM) break;
    given = n == 2;
  }
  m_nInputState = 0;
  if (given) {
    // acedGetAngle returns radians, while the rotation is held in degrees for the panel and the
    // insert command: 0.785398 becomes 45.
    m_dRotation = angle * 180.0 / 3.14159265358979323846;
    wchar_t text[80] = L"";
    Tvx_RToS(m_dRotation, -1, 10, text, 80);
    m_strRotation = text;
    TvxDlgSetTextById(9, m_strRotation);
  }
  // Cleared after a cancel too, otherwise the run loop would ask for the angle again straight
  // away.
  m_bAngleRequest = false;
  EnableRequestTiles();
  return given;
}

bool CFuncPartsInfCompoPlace::PickNumberFromReference() {
  if (!m_bPickNumberRequest) return true;
  AcDbObjectId block = m_pRefBlock->GetOrImportBlock(m_pDefinition);
  if (block.isNull()) {
    // Dropped before the tiles are locked, so this early return has nothing to unlock and the
    // failed request is not repeated.
    m_bPickNumberRequest = false;
    return false;
  }
  DisableRequestTiles();
  acutPrintf(L"\n");
  AcDbObjectId picked;
  AcDbBlockReference* reference = nullptr;
  // Passes the job's own input state, so a panel click during the pick can cancel it. A failed
  // pick skips the open.
  const bool result = Tvx_PickPartsReference(block, picked, &m_nInputState) &&
                      acdbOpenObject(reference, picked, AcDb::kForRead) == Acad::eOk;
  if (result) {
    AcDbObjectIterator* it = reference->attributeIterator();
    for (; it && !it->done(); it->step()) {
      AcDbAttribute* attr = nullptr;
      if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      // The test result is kept because the attribute is closed before the loop ends. A reference
      // without this tag leaves the number as it was, and the request still succeeds.
      const bool number = CString(attr->tagConst()).CompareNoCase(L"BALLOONNO") == 0;
      if (number) m_strNumber = attr->textStringConst();
      attr->close();
      if (number) {
        TvxDlgSetTextById(14, m_strNumber);
        break;
      }
    }
    delete it;
    reference->close();
  }
  m_bPickNumberRequest = false;
  EnableRequestTiles();
  return result;
}

bool CFuncPartsInfCompoPlace::FetchNextNumber() {
  if (!m_bNextNumberRequest) return true;
  DisableRequestTiles();
  // -1 means not counted yet. The drawing is searched once, and later requests are answered from
  // the kept value.
  if (m_nHighestNumber == -1) {
    m_nHighestNumber = 0;
    if (m_pRefBlock->HasBlock()) {
      CWnd* panel = thunk_getTvxDialog();
      // Holds the mouse on the panel while the count runs; it is released right after.
      if (panel) panel->SetCapture();
      [[maybe_unused]] CWaitCursor wait;
      m_nHighestNumber = m_pRefBlock->GetMaxBalloonNo(*m_pDefinition);
      if (panel) ReleaseCapture();
    }
  }
  // With 12 as the highest number the field shows 13; without a parts block the count is 0 and
  // numbering starts at 1.
  m_strNumber.Format(L"%d", m_nHighestNumber + 1);
  TvxDlgSetTextById(14, m_strNumber);
  m_bNextNumberRequest = false;
  EnableRequestTiles();
  return true;
}

bool CFuncPartsInfCompoPlace::PlaceOne() {
  Tvx_UndoNextGroupQuiet();
  // The block definition is brought in before the point is asked for, because the preview draws it
  // by its id.
  bool ok = Tvx_InsertPartsDrawingBlock(m_strDrawingPath, m_bRedefine, m_blockId, m_blockId);
  bool hasAttributes = false;
  if (ok) {
    AcDbObjectId id = FindBlock(Tvx_PartsBlockNameOf(m_strDrawingPath, true));
    AcDbBlockTableRecord* block = nullptr;
    ok = !id.isNull() && acdbOpenObject(block, id, AcDb::kForRead) == Acad::eOk;
    if (ok) {
      // Remembered for InsertDrawing, which opens the attribute editor just for blocks that have
      // definitions.
      hasAttributes = block->hasAttributeDefinitions();
      block->close();
    }
  }
  if (!ok) {
    acutPrintf(kUnstable);
    Tvx_UndoEndQuiet();
    Tvx_UndoBack();
    return false;
  }

  m_nInputState = 1;
  ads_point picked;
  int status = Tvx_GetPlacementPoint(*this, picked);
  if (status != RTNORM) {
    // State 2 means the panel cancelled the prompt, so true sends the run loop round to serve the
    // request. A cancel by the user returns false and ends the run.
    const bool interrupted = m_nInputState == 2;
    m_nInputState = 0;
    Tvx_UndoEndQuiet();
    return interrupted;
  }
  m_nInputState = 0;

  // Attribute prompts and the attribute dialog are switched off so the scripted insert does not
  // stop for input. They are put back before the result is examined, so a failure restores them as
  // well.
  const int attReq = Tvx_ReadIntVar(L"ATTREQ"), attDia = Tvx_ReadIntVar(L"ATTDIA");
  if (attReq == 1) Tvx_SetIntVar(L"ATTREQ", 0);
  if (attDia == 1) Tvx_SetIntVar(L"ATTDIA", 0);
  AcGePoint3d point(picked[0], picked[1], picked[2]);
  bool placed = true;
  if (m_nInfoType != kDrawingOnly) placed = PlaceInfoMarker(point);
  // The marker goes first so that the drawing is the newest entity, which the attribute editor
  // then finds as LAST.
  if (placed && m_nInfoType != kInfoOnly) placed = InsertDrawing(point, hasAttributes);
  if (attReq == 1) Tvx_SetIntVar(L"ATTREQ", attReq);
  if (attDia == 1) Tvx_SetIntVar(L"ATTDIA", attDia);
  if (!placed) {
    // Both insertions share one undo group, so a marker is taken back when the drawing after it
    // fails.
    Tvx_UndoGroupEndAndBack();
    return false;
  }
  Tvx_UndoEndQuiet();
  return true;
}

bool CFuncPartsInfCompoPlace::PlaceInfoMarker(const AcGePoint3d& point) {
  AcDbObjectId block = m_pRefBlock->GetOrImportBlock(m_pDefinition);
  if (block.isNull()) {
    acutPrintf(L"\nAutoCADが不安定になっています。");
    return false;
  }
  AcDbObjectId id;
  {
    // The layer manager's scope covers the creation of the marker and ends before the extended
    // data is written and the drawing is inserted.
    CTvxLayManager layers(0, 9);
    layers.SetCurrent();
    if (!Tvx_AppendPartsInfoReference(*m_pDefinition, block, point, &m_strNumber, id)) {
      acutPrintf(L"\nAutoCADが不安定になっています。");
      return false;
    }
  }
  CBalloonXDataCtrl records;
  if (!records.SetPartsInfoXData(id)) return false;
  TCHAR scale[256] = {};
  Tvx_GetCfgCurStr(L"TvxCurSc", scale, L"");
  Tvx_SetObjectScale(id, scale[0] ? scale : L"DwgScale", Tvx_GetDimScale());
  m_pRefBlock->AddReferenceCount();
  // Kept apart from the counted maximum and merged when the next number is asked for. An empty
  // number leaves it unchanged.
  if (!m_strNumber.IsEmpty()) m_nPlacedHighest = std::max(m_nPlacedHighest, _wtoi(m_strNumber));
  return true;
}

bool CFuncPartsInfCompoPlace::InsertDrawing(const AcGePoint3d& point, bool hasAttributes) {
  if (m_blockId.isNull()) return false;
  m_dObjectScale = Tvx_GetSymbolScale(nullptr, nullptr);
  // Quoted because a path with spaces would otherwise be split by the command line.
  CString argument = L"\"" + m_strDrawingPath + L"\"";
  CString plainName = Tvx_PartsBlockNameOf(m_strDrawingPath, false);
  // The name=path form makes the insert command reload the file into the existing definition. With
  // the name alone unused in the drawing, the plain path is enough.
  if (m_bRedefine && !FindBlock(plainName).isNull())
    argument.Format(L"%s=%s", plainName.GetString(), m_strDrawingPath.GetString());
  ads_point at = {point.x, point.y, point.z};
  // Scales and rotation are given as options ahead of the point. Z follows the X factor: object
  // scale 2 with factors 1.5 and 1 gives X 3, Y 2, Z 3. NON turns object snap off for the point,
  // so it is not pulled away from the picked place.
  int status = acedCommandS(RTSTR, L".-INSERT", RTSTR, argument.GetString(), RTSTR, L"X", RTREAL,
                            m_dObjectScale * m_dXScale, RTSTR, L"Y", RTREAL, m_dObjectScale * m_dYScale, RTSTR,
                            L"Z", RTREAL, m_dObjectScale * m_dXScale, RTSTR, L"R", RTREAL, m_dRotation, RTSTR,
                            L"NON", RT3DPOINT, at, RTNONE);
  if (status != RTNORM) return false;
  if (hasAttributes) {
    // Lets the next command open its dialog although it is called from a program.
    acedInitDialog(true);
    status = acedCommandS(RTSTR, L".EATTEDIT", RTSTR, L"LAST", RTNONE);
    // DIASTAT is 1 when the dialog was left with OK. Cancelling the attribute editor counts as
    // failure, and the caller takes the whole placement back.
    if (status != RTNORM || Tvx_ReadIntVar(L"DIASTAT") != 1) return false;
  }
  return true;
}

void CFuncPartsInfCompoPlace::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext) return;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (m_nInfoType != kInfoOnly && !m_blockId.isNull()) {
    m_dObjectScale = Tvx_GetSymbolScale(nullptr, nullptr);
    AcDbBlockReference preview(point, m_blockId);
    // Same factors as the insert command, Z following X, so the preview has the size of the
    // result.
    preview.setScaleFactors(
        AcGeScale3d(m_dObjectScale * m_dXScale, m_dObjectScale * m_dYScale, m_dObjectScale * m_dXScale));
    // The rotation is held in degrees and the reference needs radians: 90 becomes 1.5708 before
    // the conversion between coordinate systems.
    preview.setRotation(Tvx_WcsAngleToUcs(m_dRotation * 3.14159265358979323846 / 180.0));
    if (db) {
      preview.setColorIndex(static_cast<Adesk::UInt16>(CurrentColourIndex(db)));
      preview.setLinetype(db->celtype());
    }
    drawContext->geometry().draw(&preview);
  }
  if (m_nInfoType != kDrawingOnly && m_pRefBlock) {
    AcDbObjectId marker = m_pRefBlock->GetBlockId();
    // Nothing is imported while the cursor moves; without a block id the marker is left out of the
    // preview.
    if (marker.isNull()) return;
    double s = Tvx_GetDimScale();
    AcDbBlockReference preview(point, marker);
    preview.setScaleFactors(AcGeScale3d(s, s, s));
    preview.setRotation(0.0);
    if (db) preview.setLayer(db->clayer());
    preview.setColorIndex(static_cast<Adesk::UInt16>(m_nMarkerColour));
    drawContext->geometry().draw(&preview);
  }
}

// Cancels a waiting prompt by sending Ctrl+C. The state becomes 2 first, so the code behind the
// prompt can tell a panel request from the user's own cancel. With no prompt waiting nothing is
// sent, and a set flag waits for the next pass.
void CFuncPartsInfCompoPlace::Interrupt() {
  if (m_nInputState == 1) {
    m_nInputState = 2;
    Tvx_SendCommandString(L"\x03");
  }
}

void CFuncPartsInfCompoPlace::OnTile(int tile) {
  switch (tile) {
    case 1:
      m_bReselectRequest = true;
      break;
    case 4:
      m_bAngleRequest = true;
      break;
    case 5:
      // Also interrupts the point prompt, so PlaceOne starts again and prepares the block with the
      // new setting.
      m_bRedefine = !m_bRedefine;
      break;
    case 6:
      m_bPickNumberRequest = true;
      break;
    case 7:
      // Once counted, the answer needs no search and is given without cancelling the prompt. With
      // 12 counted and 20 placed by hand, the field shows 21.
      if (m_nHighestNumber != -1) {
        m_nHighestNumber = std::max(m_nHighestNumber, m_nPlacedHighest);
        m_strNumber.Format(L"%d", m_nHighestNumber + 1);
        TvxDlgSetTextById(14, m_strNumber);
        return;
      }
      m_bNextNumberRequest = true;
      break;
    default:
      return;
  }
  Interrupt();
}

int CFuncPartsInfCompoPlace::OnText(int item, const TCHAR* raw) {
  CString text = raw ? raw : L"";
  double value = 0;
  switch (item) {
    case 5:
    case 7: {
      double& scale = item == 5 ? m_dXScale : m_dYScale;
      CString& scaleText = item == 5 ? m_strXScale : m_strYScale;
      // Values within 1e-8 of zero become exactly 0. Negative or unreadable input is replaced by
      // 1, and the field is rewritten to show it.
      if (ReadNumber(text, value) && value > -1e-8) {
        scale = value < 1e-8 ? 0.0 : value;
        scaleText = text;
      } else {
        scale = 1.0;
        scaleText = L"1";
        TvxDlgSetTextById(item, scaleText);
      }
      break;
    }
    case 9:
      if (ReadNumber(text, value)) {
        m_dRotation = value;
        m_strRotation = text;
      } else {
        m_dRotation = 0.0;
        m_strRotation = L"0";
        TvxDlgSetTextById(9, m_strRotation);
      }
      break;
    case 14:
      if (text.IsEmpty()) {
        m_strNumber.Empty();
      } else if (IsPositiveDigits(text)) {
        m_strNumber = text;
      } else {
        // Full-width digits are accepted after conversion. If the text is still no positive
        // number, the previous one stays, and the field is rewritten in both cases.
        CString half = Tvx_ToHalfWidth(text);
        if (IsPositiveDigits(half)) m_strNumber = half;
        TvxDlgSetTextById(14, m_strNumber);
      }
      break;
    case 101: {
      int type = -1;
      for (int i = 0; i < 3; ++i)
        if (text == kInfoTypes[i]) type = i;
      if (type < 0) break;
      m_nInfoType = type;
      if (!m_bPartsMode) break;
      if (type == kDrawingOnly) {
        ApplyInfoTypeModes();
        // Without a marker no number is needed, so a number pick that is still waiting is
        // cancelled.
        if (m_bPickNumberRequest) Interrupt();
      } else {
        // While a request is being served its tiles stay locked; EnableRequestTiles opens them
        // when it ends.
        const int tiles = m_bPickNumberRequest || m_bAngleRequest ? 0 : 1;
        TvxDlgModeTileById(6, tiles);
        TvxDlgModeTileById(7, tiles);
        TvxDlgModeTextById(13, 1, 0);
        TvxDlgModeTextById(14, 1, 0);
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

void Tvx_CmdInParts() {
  auto refBlock = std::make_unique<CPartsRefBlock>();
  Tvx_LoadPartsRefBlock(*refBlock);
  auto definition = std::make_unique<CPartsInfoDef>();
  Tvx_LoadPartsDefMarkUsed(*definition, refBlock.get());
  auto undoFlag = std::make_unique<BYTE>(0);
  Tvx_UndoAutoOn(undoFlag.get());

  CDocData* data = Tvx_CurDocData();
  // The job borrows these three objects as raw pointers, so they have to outlive it and are
  // released after it is deleted.
  auto* work = new CFuncPartsInfCompoPlace(refBlock.get(), definition.get(), undoFlag.get(), data, 0);
  if (data) {
    data->RunningCommand = work;
    data->CommandDocument = acDocManager->curDocument();
    data->CommandName = L"TVX_INPARTS";
    data->Busy = true;
  }
  TvxDlgFpText(&Tvx_DlgTextHandler<CFuncPartsInfCompoPlace>);
  TvxDlgFpTile(&Tvx_DlgTileHandler<CFuncPartsInfCompoPlace>);
  thunk_Start_DragFilter(work->m_pDoc, work);
  work->Run();
  // Detached before the delete, so no cursor event reaches the destroyed job.
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  if (data) {
    data->Busy = false;
    data->RunningCommand = nullptr;
    data->CommandDocument = nullptr;
    data->CommandName = L"";
  }
  refBlock.reset();
  definition.reset();
  // Reads the flag filled at the start, which is why it is released last, when the function
  // returns.
  Tvx_UndoAutoRestore(*undoFlag);
}
