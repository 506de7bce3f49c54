/*
 * Runs an interactive array copy that takes its answers from host prompts and a dialog at the same
 * time and passes them to the host's ARRAY command. Run chooses a routine by mode code; the
 * routine goes through its steps, skipping values already known, and builds the argument list.
 * Dialog callbacks arrive while a prompt waits: they store the value or mode in the object and
 * send a newline to end the prompt. AfterInput then works out why the prompt ended and whether to
 * go on, restart the routine, change mode or stop. g_pCurrent leads the callbacks to the running
 * object, and g_memory carries settings over to the next command.
 */
#include "cmd_array.h"

#include <cmath>
#include <cstdio>

#include "CReference.h"
#include "edit_commands.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pCurrent = nullptr;

// The cast holds as long as nothing but a CFuncARY is put into g_pCurrent.
CFuncARY* Current() {
  return static_cast<CFuncARY*>(g_pCurrent);
}

constexpr double kPi = 3.14159265358979323846;
// Step results beside 0 (stop) and 2 (mode changed): kRestart runs the same routine again from its
// first step, and kGoOn moves on to the next one. RunArray's 1 stands for a finished array.
constexpr int kRestart = 3;
constexpr int kGoOn = -1;

// Remembered while the module is loaded.
struct ArrayMemory {
  int mode = 0, subMode = 0, rotate = 1, keep = 0;
  TCHAR text[6][40] = {};
  double value[6] = {-1, -1, -1, -1, -1, -1};
};
ArrayMemory g_memory;

// Indexed by number throughout. From 18 on come the captions of the sub-mode tiles, three for each
// mode, so inserting a prompt shifts them and the numbers used in the steps.
const TCHAR* const kPrompts[] = {
    L"",
    L"オブジェクトを選択",
    L"Y(縦)方向の間隔を入力(または2点を指示)",
    L"X(横)方向の間隔を入力(または2点を指示)",
    L"元図形の基点を指示",
    L"XY(縦･横)方向の間隔になる点を指示",
    L"傾斜角度を入力(または2点を指示)",
    L"斜め方向の間隔を入力(または2点を指示)",
    L"円形状配列複写の中心を指示",
    L"全体の複写角(+=左回り/-=右回り)を入力<360>",
    L"図形間の角度を入力",
    L"Y(縦)方向の複写数を入力",
    L"X(横)方向の複写数を入力",
    L"斜め方向の複写数を入力",
    L"複写の回数を入力",
    L"角度参照中",
    L"2点目を指示",
    L"*キャンセル*",
    L"縦･横間隔\n入力",
    L"縦･横方向\n2点指示",
    L"斜め連続\n(1列)",
    L"複写回数･\n全体角",
    L"図形間角度\n･全体角",
    L"複写回数･\n図形間角度",
};
// The word of the coordinate-bar label of each prompt (null: none).
const TCHAR* const kLabelWords[15] = {nullptr, nullptr, L"間隔",   L"間隔",   nullptr, L"間隔",   L"角度", L"間隔",
                                      nullptr, L"角度",  L"角度",  L"複写数", L"複写数", L"複写数", L"複写数"};

// Words of two characters get "･Ｘ:" added: prompt 2 gives "間隔･Ｘ:", while prompt 11 gives "複写数:".
// Prompts without a word use the distance label.
CString LabelOf(int prompt) {
  const TCHAR* word = prompt > 0 && prompt < 15 ? kLabelWords[prompt] : nullptr;
  CString label;
  if (!word)
    label = L"距離･Ｘ:";
  else if (wcslen(word) == 2)
    label.Format(L"%s･Ｘ:", word);
  else
    label.Format(L"%s:", word);
  return label;
}

void CantDraw() {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(L"TvxDrawｴﾗｰ:作図できません.");
}

// A list of RTNONE alone acts like Esc and ends a host command that is still waiting for input.
void EndHostCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

resbuf* Str(const TCHAR* text) {
  return acutBuildList(RTSTR, text, RTNONE);
}
resbuf* Int(int value) {
  return acutBuildList(RTSHORT, value, RTNONE);
}
resbuf* Real(double value) {
  return acutBuildList(RTREAL, value, RTNONE);
}

// Appends to a list built piece by piece.
struct ListBuilder {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  ListBuilder& Add(resbuf* rb) {
    if (!rb) return *this;
    if (!head) head = rb;
    else tail->rbnext = rb;
    tail = rb;
    while (tail->rbnext) tail = tail->rbnext;
    return *this;
  }
};

int OnTextCallback(int item, const TCHAR* text) {
  CFuncARY* work = Current();
  if (!work) return 0;
  work->OnText(item, text);
  return 1;
}
void OnTileCallback(int tile) {
  if (CFuncARY* work = Current()) work->OnTile(tile);
}

}  // namespace

int Tvx_GetAngleOrNumber(const ads_point base, const TCHAR* prompt, double* degrees) {
  // Bit 128 lets the host accept free text, so a typed number comes back as RTKWORD. The setting
  // lasts for the next input call, which is why it stands directly before it.
  acedInitGet(128, nullptr);
  ads_point picked;
  int rc = acedGetPoint(base, prompt, picked);
  if (rc == RTKWORD) {
    TCHAR typed[81] = L"";
    acedGetInput(typed, 81);
    *degrees = std::wcstod(typed, nullptr);
    return RTNORM;
  }
  if (rc == RTNORM) {
    // Without a base point no angle can be measured: asked again.
    if (!base) return Tvx_GetAngleOrNumber(base, prompt, degrees);
    double angle = std::atan2(picked[1] - base[1], picked[0] - base[0]);
    // atan2 gives -180 to 180 degrees and this brings it to 0 to 360: a point straight below the
    // base gives -90 and then 270.
    if (angle < 0.0) angle += 2.0 * kPi;
    *degrees = angle * 57.29577951308232;
  }
  return rc;
}

CFuncARY::CFuncARY() {
  m_strDlgKey = L"CMDARRAY";
  BeginJob(&g_pCurrent, kDragCmdDialog | kDragCmdLineCoord);
  m_nMode = g_memory.mode;
  m_nSubMode = g_memory.subMode;
  m_bRotate = g_memory.rotate;
  m_bKeep = g_memory.keep;
  // Values are taken over only with the keep flag, matching Run, which clears them without it.
  if (m_bKeep) {
    for (int i = 0; i < 6; ++i) {
      wcscpy(m_szText[i], g_memory.text[i]);
      m_dValue[i] = g_memory.value[i];
    }
  }
}

// Modes and flags are remembered however the command ended; the entered values only with the keep
// flag.
CFuncARY::~CFuncARY() {
  g_memory.mode = m_nMode;
  g_memory.subMode = m_nSubMode;
  g_memory.rotate = m_bRotate;
  g_memory.keep = m_bKeep;
  if (m_bKeep) {
    for (int i = 0; i < 6; ++i) {
      wcscpy(g_memory.text[i], m_szText[i]);
      g_memory.value[i] = m_dValue[i];
    }
  }
}

void CFuncARY::ShowPrompt(int prompt) {
  CString text = kPrompts[prompt];
  ArxCmdSetText(text + L" :");
  CString label = LabelOf(prompt);
  ArxCmdSetTextById(2, label);
  acutPrintf(L"\n%s", static_cast<const TCHAR*>(label));
}

// State 1 means that a prompt is waiting. The callbacks interrupt with a newline in this state, so
// it has to be set before the host is asked.
void CFuncARY::BeforeInput(int prompt) {
  m_nPrompt = prompt;
  m_nPromptState = 1;
  g_pCurrent = this;
  ShowPrompt(prompt);
}

// Must follow each host input directly. The order of the tests matters: when a callback ended the
// prompt, the status says nothing about the user's answer, so the mode, the state and the
// reference request are looked at before it.
int CFuncARY::AfterInput(int code, int status) {
  if (ModeCode() != code) return 2;
  if (m_nPromptState == 2) return kRestart;
  if (m_bRefRequest) {
    // The "RR" tile: the angle of text 8 from the drawing, then the same step again.
    m_nPromptState = 0;
    double degrees = 0.0;
    // Mode code 2 keeps its tilt angle in field 4 and the polar codes keep the item angle in field
    // 5; both appear in edit item 8. When no angle is obtained the field stays as it was.
    if (Tvx_GetByReference(kTvxRefAngle, &degrees, L"または線分", false)) SetField(code == 2 ? 4 : 5, degrees, 8, 10);
    m_bRefRequest = 0;
    TvxDlgModeTileById(7, 1);
    return kRestart;
  }
  m_nPromptState = 0;
  if (status != RTNORM) return 0;
  return kGoOn;
}

void CFuncARY::SetField(int field, double value, int edit, int precision) {
  TCHAR text[64] = L"";
  if (precision == 0)
    acdbRToS(value, -1, 0, text);
  else
    Tvx_RToS(value, -1, precision, text, 64);
  // wcsncpy adds no terminator when the text fills the limit, so the last place is set by hand.
  wcsncpy(m_szText[field], text, 39);
  m_szText[field][39] = L'\0';
  m_dValue[field] = value;
  TvxDlgSetTextById(edit, m_szText[field]);
}

// A selection made before the command or in an earlier pass is kept, so a restart does not ask for
// it again. m_bSelected also tells Run that m_ss has to be freed.
int CFuncARY::SelectionStep(int code) {
  if (m_bSelected) return kGoOn;
  BeforeInput(1);
  if (code == 0) ArxCmdStep(0);
  Tvx_SetFreezeSnapLock(1);
  ArxCmdNotifyNULL(1);
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, m_ss);
  // Both settings are put back before the result is looked at, so they are restored on a cancel as
  // well.
  ArxCmdNotifyNULL(0);
  Tvx_SetFreezeSnapLock(0);
  if (rc == RTNORM) {
    m_bSelected = 1;
    Tvx_HighlightSelSet(m_ss, 1);
  }
  return AfterInput(code, rc);
}

// A value below 1 counts as not yet given. When the dialog supplies the count, AfterInput asks for
// a restart and the next pass skips this loop. Input below the minimum is asked again: 0.5 is
// refused with a minimum of 1.0.
int CFuncARY::CountStep(int code, int field, int prompt, int edit, double minimum, bool emptyAsksAgain) {
  while (m_dValue[field] < 1.0) {
    ArxCmdModeText(4, 0);
    ArxCmdModeText(5, 0);
    BeforeInput(prompt);
    TvxDlgSetFocusTextById(edit, 0);
    if (!emptyAsksAgain) acedInitGet(0, nullptr);
    else acedInitGet(1, nullptr);
    double value = 0.0;
    int rc = acedGetReal(kPrompts[prompt], &value);
    ArxCmdModeText(4, 1);
    ArxCmdModeText(5, 1);
    int next = AfterInput(code, rc);
    if (next != kGoOn) return next;
    if (value < minimum) continue;
    SetField(field, value, edit, 0);
    if (value < 1.0) break;  // 0 rows or columns: the host's ARRAY refuses it
  }
  return kGoOn;
}

// Takes over the list and frees it whether or not the host accepts it.
int CFuncARY::RunArray(resbuf* list) {
  int rc = acedCmdS(list);
  acutRelRb(list);
  if (rc == RTNORM) return 1;
  CantDraw();
  return 0;
}

int CFuncARY::RectangularBySpacing() {
  const int code = 0;
  // Declared outside the loop so that a spacing already given survives a restart; -1 means not
  // given.
  double rowSpacing = -1, columnSpacing = -1;
  for (;;) {
    int next = SelectionStep(code);
    if (next == kGoOn) next = CountStep(code, 0, 11, 5, 0.0, false);
    if (next == kGoOn) next = CountStep(code, 1, 12, 7, 0.0, false);
    for (int axis = 0; axis < 2 && next == kGoOn; ++axis) {
      double& spacing = axis == 0 ? rowSpacing : columnSpacing;
      // A single row or column needs no spacing. A distance of practically zero is not stored and
      // the question is repeated.
      while (next == kGoOn && m_dValue[axis] > 1.0 && spacing < 0.0) {
        ArxCmdStep(1);
        BeforeInput(axis == 0 ? 2 : 3);
        double value = 0.0;
        int rc = acedGetDist(nullptr, kPrompts[m_nPrompt], &value);
        next = AfterInput(code, rc);
        if (next == kGoOn && std::fabs(value) > 1e-8) spacing = value;
        if (next == kGoOn && std::fabs(value) > 1e-8 && value < 0.0) break;  // negative spacing allowed
      }
    }
    if (next == kRestart) continue;
    if (next != kGoOn) return next;
    int rows = static_cast<int>(m_dValue[0]), columns = static_cast<int>(m_dValue[1]);
    ListBuilder b;
    b.Add(Str(L"ARRAY")).Add(acutBuildList(RTPICKS, m_ss, RTNONE)).Add(Str(L"")).Add(Str(L"R"));
    b.Add(Int(rows)).Add(Int(columns));
    // ARRAY asks for a spacing only where there is more than one row or column, so the arguments
    // must match: 1 row and 4 columns send 1, 4 and the column spacing.
    if (rows != 1) b.Add(Real(rowSpacing));
    if (columns != 1) b.Add(Real(columnSpacing));
    return RunArray(b.head);
  }
}

int CFuncARY::RectangularByPoints() {
  const int code = 1;
  for (;;) {
    int next = SelectionStep(code);
    if (next == kGoOn) next = CountStep(code, 0, 11, 5, 0.0, false);
    if (next == kGoOn) next = CountStep(code, 1, 12, 7, 0.0, false);
    ads_point base, corner;
    if (next == kGoOn) {
      ArxCmdStep(1);
      BeforeInput(4);
      next = AfterInput(code, acedGetPoint(nullptr, kPrompts[4], base));
    }
    if (next == kGoOn) {
      BeforeInput(5);
      next = AfterInput(code, acedGetCorner(base, kPrompts[5], corner));
    }
    if (next == kRestart) continue;
    if (next != kGoOn) return next;
    int rows = static_cast<int>(m_dValue[0]), columns = static_cast<int>(m_dValue[1]);
    // One pair of points gives both spacings: from (10,10) to (30,5) the columns step 20 to the
    // right and the rows 5 downwards.
    double dx = corner[0] - base[0], dy = corner[1] - base[1];
    // A zero distance matters only in a direction that has copies, so a corner straight above the
    // base is fine with one column.
    if ((columns >= 2 && Tvx_IsNearZero(dx, 6)) || (rows >= 2 && Tvx_IsNearZero(dy, 6))) {
      CantDraw();
      return 0;
    }
    ListBuilder b;
    b.Add(Str(L"ARRAY")).Add(acutBuildList(RTPICKS, m_ss, RTNONE)).Add(Str(L"")).Add(Str(L"R"));
    b.Add(Int(rows)).Add(Int(columns));
    if (rows >= 2) b.Add(Real(dy));
    if (columns >= 2) b.Add(Real(dx));
    return RunArray(b.head);
  }
}

// Builds the diagonal as a one-row array in a coordinate system turned about Z by the tilt angle,
// so the columns run along the slant.
int CFuncARY::DiagonalRow() {
  const int code = 2;
  for (;;) {
    int next = SelectionStep(code);
    if (next == kGoOn && m_dValue[2] <= 0.0) next = CountStep(code, 2, 13, 5, 1.0, false);
    // The text is tested, not the value, because 0 degrees is a valid angle.
    if (next == kGoOn && !m_szText[4][0]) {
      ArxCmdStep(1);
      TvxDlgModeTileById(7, 0);
      BeforeInput(6);
      double angle = 0.0;
      int rc = acedGetAngle(nullptr, kPrompts[6], &angle);
      TvxDlgModeTileById(7, 1);
      next = AfterInput(code, rc);
      // acedGetAngle returns radians, while the field, the dialog and the UCS command below work
      // in degrees.
      if (next == kGoOn) SetField(4, angle * 180.0 / kPi, 8, 10);
    }
    double spacing = 0.0;
    if (next == kGoOn) {
      TvxDlgModeTileById(7, 1);
      BeforeInput(7);
      next = AfterInput(code, acedGetDist(nullptr, kPrompts[7], &spacing));
    }
    if (next == kRestart) continue;
    if (next != kGoOn) return next;
    acedCommandS(RTSTR, L"UCS", RTSTR, L"Z", RTREAL, m_dValue[4], RTNONE);
    EndHostCommand();
    ListBuilder b;
    b.Add(Str(L"ARRAY")).Add(acutBuildList(RTPICKS, m_ss, RTNONE)).Add(Str(L"")).Add(Str(L"R"));
    b.Add(Int(1)).Add(Int(static_cast<int>(m_dValue[2]))).Add(Real(spacing));
    int result = RunArray(b.head);
    EndHostCommand();
    // The previous coordinate system is brought back whether or not ARRAY succeeded, which is why
    // the result is held until after this.
    acedCommandS(RTSTR, L"UCS", RTSTR, L"P", RTNONE);
    EndHostCommand();
    return result;
  }
}

int CFuncARY::CenterStep(int code, AcGePoint3d& center, bool& known) {
  // The flag and the point live in Polar outside its loop, so a restart does not ask for the
  // centre again.
  if (known) return kGoOn;
  BeforeInput(8);
  ArxCmdStep(0);
  ads_point p;
  int next = AfterInput(code, acedGetPoint(nullptr, kPrompts[8], p));
  if (next == kGoOn) {
    center.set(p[0], p[1], p[2]);
    known = true;
    Tvx_SetLastPoint(p);
  }
  return next;
}

int CFuncARY::TotalAngleStep(int code, const AcGePoint3d& center, double& total) {
  BeforeInput(9);
  ArxCmdNotifyNULL(1);
  ads_point base = {center.x, center.y, center.z};
  int rc = Tvx_GetAngleOrNumber(base, kPrompts[9], &total);
  ArxCmdNotifyNULL(0);
  // Enter means a full turn, and the status must become RTNORM because AfterInput stops the
  // command on anything else. If the empty input came from a callback, AfterInput returns 2 or
  // kRestart first and the 360 is dropped.
  if (rc == RTNONE) {
    total = 360.0;
    rc = RTNORM;
  }
  return AfterInput(code, rc);
}

int CFuncARY::ItemAngleStep(int code) {
  // 0 stands for no angle yet; negative angles are valid and kept.
  if (m_dValue[5] != 0.0) return kGoOn;
  TvxDlgModeTileById(7, 0);
  BeforeInput(10);
  double angle = 0.0;
  // With no base point a pick cannot be measured, so just a typed number is accepted here.
  int rc = Tvx_GetAngleOrNumber(nullptr, kPrompts[10], &angle);
  TvxDlgModeTileById(7, 1);
  int next = AfterInput(code, rc);
  if (next == kGoOn) SetField(5, angle, 8, 10);
  return next;
}

// The codes differ in which two values are asked: 3 takes count and total angle, 4 item angle and
// total angle, 5 count and item angle. The total angle is held in the loop and is asked again
// after a restart.
int CFuncARY::Polar(int code) {
  AcGePoint3d center;
  bool centerKnown = false;
  for (;;) {
    int next = SelectionStep(code);
    if (next == kGoOn) {
      ArxCmdStep(0);
      next = CenterStep(code, center, centerKnown);
    }
    if (next == kGoOn && code != 4) {
      // Mode code 5: Enter at the count asks again.
      next = CountStep(code, 3, 14, 5, 1.0, code == 5);
    }
    if (next == kGoOn && code != 3) next = ItemAngleStep(code);
    double total = 0.0;
    if (next == kGoOn && code != 5) next = TotalAngleStep(code, center, total);
    if (next == kRestart) continue;
    if (next != kGoOn) return next;
    ListBuilder b;
    // "NON" switches object snap off for the next point, so the host uses the centre exactly as
    // given.
    b.Add(Str(L"ARRAY")).Add(acutBuildList(RTPICKS, m_ss, RTNONE)).Add(Str(L"")).Add(Str(L"P")).Add(Str(L"NON"));
    ads_point c = {center.x, center.y, center.z};
    b.Add(acutBuildList(RTPOINT, c, RTNONE));
    if (code == 3) b.Add(Int(static_cast<int>(m_dValue[3]))).Add(Real(total));
    // The empty count lets the host work it out from the two angles. The total angle carries the
    // direction, so the item angle goes without its sign.
    if (code == 4) b.Add(Str(L"")).Add(Real(total)).Add(Real(std::fabs(m_dValue[5])));
    // A total angle of 0 makes the host ask for the angle between items: count 4 and 30 degrees
    // send 4, 0 and 30.
    if (code == 5) b.Add(Int(static_cast<int>(m_dValue[3]))).Add(Real(0.0)).Add(Real(m_dValue[5]));
    b.Add(Str(m_bRotate ? L"y" : L"n"));
    return RunArray(b.head);
  }
}

void CFuncARY::RefreshDialog() {
  for (int i = 0; i < 3; ++i) TvxDlgSetTileText(4 + i, kPrompts[18 + m_nMode * 3 + i]);
  TvxDlgModeTileById(3, m_nMode);
  // Polar mode shows picture 2 with rotation and 3 without; the rectangular modes show 1 for the
  // diagonal and 0 otherwise. This relies on m_bRotate being 0 or 1.
  int picture = m_nMode == 1 ? 3 - m_bRotate : (m_nSubMode == 2 ? 1 : 0);
  TCHAR number[8];
  swprintf(number, 8, L"%d", picture);
  TvxDlgSetTextById(2, number);
  TvxDlgRedrawBitmap(2);
  if (m_nMode == 1) {
    TvxDlgSetTextById(4, L"複写回数");
    TvxDlgShowText(4, m_nSubMode != 1, 0);
    TvxDlgShowText(5, m_nSubMode != 1, 0);
    TvxDlgSetTextById(5, m_szText[3]);
    TvxDlgSetTextById(6, L"図形間の角度");
    TvxDlgShowText(6, m_nSubMode > 0, 0);
    TvxDlgShowText(7, 0, 0);
    TvxDlgShowText(8, m_nSubMode > 0, 0);
    TvxDlgShowTile(7, m_nSubMode > 0);
    TvxDlgSetTextById(8, m_szText[5]);
    return;
  }
  // The polar branch may have hidden these items, so they are shown again before being relabelled.
  for (int item = 4; item <= 6; ++item) TvxDlgShowText(item, 1, 0);
  bool diagonal = m_nSubMode == 2;
  TvxDlgSetTextById(4, diagonal ? L"複写数(斜め)" : L"複写数(縦)");
  TvxDlgSetTextById(5, diagonal ? m_szText[2] : m_szText[0]);
  TvxDlgSetTextById(6, diagonal ? L"傾斜角度" : L"複写数(横)");
  TvxDlgShowText(7, !diagonal, 0);
  if (!diagonal) TvxDlgSetTextById(7, m_szText[1]);
  if (diagonal) TvxDlgSetTextById(8, m_szText[4]);
  TvxDlgShowText(8, diagonal, 0);
  TvxDlgShowTile(7, diagonal);
}

void CFuncARY::OnText(int item, const TCHAR* text) {
  if (item < 5 || item > 8) return;
  int code = ModeCode();
  int field;
  // The same edit items serve several modes: item 5 is the row count in codes 0 and 1, the
  // diagonal count in code 2 and the copy count in the polar codes.
  if (code <= 1)
    field = item == 5 ? 0 : 1;
  else if (code == 2)
    field = item == 5 ? 2 : 4;
  else
    field = item == 8 ? 5 : 3;
  double value = 0.0;
  TCHAR result[64] = L"";
  // Zero and positive results are accepted, negative ones just for the item angle in field 5.
  // Refused text clears the field, and a waiting prompt goes on waiting.
  bool accepted = text && *text && Tvx_CalcExpression(text, result, 64, &value) &&
                  (value > 1e-8 || value == 0.0 || (field == 5 && value < -1e-8));
  if (!accepted) {
    m_szText[field][0] = L'\0';
    m_dValue[field] = 0.0;
    return;
  }
  wcsncpy(m_szText[field], text, 39);
  m_szText[field][39] = L'\0';
  m_dValue[field] = value;
  if (m_nPromptState == 1) {
    // Set before the newline is sent, so that AfterInput sees a dialog entry and restarts the
    // routine, which then skips the stored value.
    m_nPromptState = 2;
    Tvx_SendCommandString(L"\n");
  }
}

void CFuncARY::OnTile(int tile) {
  if (tile < 1 || tile > 8) return;
  bool changed = false;
  if (tile <= 2) {
    // Choosing the tile that is already active must not interrupt the waiting prompt.
    if (tile != m_nMode + 1) {
      m_nMode = tile - 1;
      changed = true;
    }
  } else if (tile == 3) {
    m_bRotate = !m_bRotate;
    changed = true;
  } else if (tile <= 6) {
    if (tile != m_nSubMode + 4) {
      m_nSubMode = tile - 4;
      changed = true;
    }
  } else if (tile == 7) {
    // One request at a time; AfterInput clears the flag after the angle has been taken from the
    // drawing.
    if (!m_bRefRequest) {
      m_bRefRequest = 1;
      TvxDlgModeTileById(7, 0);
      Tvx_SendCommandString(L"\n");
    }
  } else {
    m_bKeep = !m_bKeep;
    RefreshDialog();
  }
  if (changed) {
    RefreshDialog();
    // After a mode change AfterInput finds another mode code and returns 2. State 2 covers a
    // change that leaves the code alone and leads to a restart.
    if (m_nPromptState == 1) {
      m_nPromptState = 2;
      m_nModeCode = ModeCode();
      Tvx_SendCommandString(L"\n");
    }
  }
  m_nModeCode = ModeCode();
}

void CFuncARY::Run() {
  g_pCurrent = this;
  m_bSelected = 0;
  // "I" takes the objects that were already picked when the command started.
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, m_ss) == RTNORM) m_bSelected = 1;
  if (!m_bKeep) {
    for (int i = 0; i < 6; ++i) {
      m_szText[i][0] = L'\0';
      m_dValue[i] = 0.0;
    }
  }
  m_nModeCode = ModeCode();
  TvxDlgSetTileById(m_nMode + 1, 1);
  TvxDlgSetTileById(3, m_bRotate);
  TvxDlgSetTileById(m_nSubMode + 4, 1);
  if (m_bKeep) TvxDlgSetTileById(8, 1);
  RefreshDialog();

  // Groups everything up to the matching "E" below into one undo step, so no return may be added
  // between the two.
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  resbuf echo{};
  // The old value is put back at the end; 1 is assumed when it cannot be read.
  int oldEcho = acedGetVar(L"CMDECHO", &echo) == RTNORM ? echo.resval.rint : 1;
  resbuf one{};
  one.restype = RTSHORT;
  one.resval.rint = 1;
  acedSetVar(L"CMDECHO", &one);

  int result = 0;
  for (;;) {
    m_nModeCode = ModeCode();
    switch (m_nModeCode) {
      case 0: result = RectangularBySpacing(); break;
      case 1: result = RectangularByPoints(); break;
      case 2: result = DiagonalRow(); break;
      default: result = Polar(m_nModeCode); break;
    }
    EndHostCommand();
    if (result == 1) Tvx_ShowLastPoint();
    if (result != 2) break;
    // AfterInput returns 2 without touching the state, so it is reset here before the next routine
    // starts. The selection is kept across the change and highlighted again.
    m_nPromptState = 0;
    if (m_bSelected) Tvx_HighlightSelSet(m_ss, 1);
  }
  EndHostCommand();
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  if (result == 1) Tvx_ShowLastPoint();
  if (m_bSelected) {
    Tvx_HighlightSelSet(m_ss, 0);
    acedSSFree(m_ss);
    m_bSelected = 0;
  }
  one.resval.rint = static_cast<short>(oldEcho);
  acedSetVar(L"CMDECHO", &one);
  acedRestoreStatusBar();
  TvxDlgUnload();
}

void Tvx_CmdArray() {
  auto* work = new CFuncARY();
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  work->Run();
  delete work;
  // Cleared after the delete, so a callback that still arrives finds no object and does nothing.
  g_pCurrent = nullptr;
}
