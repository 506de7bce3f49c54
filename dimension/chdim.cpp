// TVX_CHDIM: up to sixteen dimension variables, chosen row by row in dialog 420 (values typed or
// taken from a picked dimension), applied to selected dimensions as DIMOVERRIDE. Only which rows
// are checked is kept (TvxCHDIMStatus, written on OK).
#include "cdrag.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_entsel.h"
#include "dim_module.h"
#include "tvx_actrn.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_dpi.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr int kRows = 16;
constexpr int kAllRows = 16;
constexpr UINT kFirstCheck = 20004;
constexpr UINT kFirstValue = 20037;  // rows 0-10: 20037-20047
constexpr UINT kFirstRadio = 20048;  // rows 11-15: pairs from 20048
constexpr UINT kFirstReference = 20020;
constexpr UINT kAllReference = 20036;
constexpr UINT kStyleCombo = 20045;
constexpr UINT kHeightEdit = 20046;
constexpr UINT kGapEdit = 20047;
constexpr const TCHAR* kStatusKey = L"TvxCHDIMStatus";
constexpr const TCHAR* kNotADimension = L"寸法図形を選択してください．";

const TCHAR* const kVariables[kRows] = {L"DIMATFIT", L"DIMTMOVE", L"DIMTAD",   L"DIMDEC",  L"DIMTDEC", L"DIMCLRD",
                                        L"DIMCLRE",  L"DIMCLRT",  L"DIMTXSTY", L"DIMTXT",  L"DIMGAP",  L"DIMTIH",
                                        L"DIMTOH",   L"DIMTOFL",  L"DIMZIN",   L"DIMTZIN"};

const std::vector<std::wstring> kPrecisions = {L"0",       L"0.0",      L"0.00",      L"0.000",     L"0.0000",
                                               L"0.00000", L"0.000000", L"0.0000000", L"0.00000000"};

TvxDlgTemplate ChDimTemplate() {
  TvxDlgTemplate d;
  d.id = 420;
  d.caption = L"";
  d.cx = 322;
  d.cy = 215;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP, radio = BS_AUTORADIOBUTTON | WS_DISABLED;
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED;
  const DWORD ref = BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED;
  d.items = {
      {20000, L"Button", L"形式", BS_GROUPBOX, 4, 4, 158, 120},
      {20001, L"Button", L"表示精度", BS_GROUPBOX, 4, 126, 158, 86},
      {20002, L"Button", L"寸法線/寸法補助線", BS_GROUPBOX, 168, 4, 152, 48},
      {20003, L"Button", L"文字", BS_GROUPBOX, 168, 54, 152, 84},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 172, 192, 44, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 220, 192, 44, 14},
      {kAllReference, L"Button", L"一括参照", BS_PUSHBUTTON | WS_TABSTOP, 272, 192, 44, 14},
  };
  struct Row {
    int row;
    const wchar_t* text;
    int x, y, cx, cy;
  };
  const Row checks[] = {
      {0, L"矢印フィット", 8, 16, 45, 8},    {1, L"移動規則", 8, 32, 40, 10},      {2, L"垂直位置", 8, 50, 40, 10},
      {11, L"補助線内水平", 8, 68, 55, 10},  {12, L"補助線外水平", 8, 86, 55, 10}, {13, L"補助線内側記入", 8, 104, 60, 10},
      {3, L"寸法値精度", 8, 138, 45, 10},    {14, L"寸法値0省略", 8, 156, 50, 10}, {4, L"公差精度", 8, 174, 40, 10},
      {15, L"公差0省略", 8, 192, 45, 10},    {5, L"寸法線の色", 172, 16, 45, 10},  {6, L"補助線の色", 172, 34, 48, 10},
      {7, L"色", 172, 66, 48, 10},           {9, L"高さ", 172, 84, 48, 10},        {8, L"字体", 172, 102, 48, 10},
      {10, L"ギャップ", 172, 120, 48, 10},
  };
  const int refPos[kRows][2] = {{132, 14},  {132, 32},  {132, 50},  {132, 136}, {132, 174}, {290, 14},
                                {290, 32},  {290, 64},  {290, 100}, {290, 82},  {290, 118}, {132, 68},
                                {132, 86},  {132, 104}, {132, 156}, {132, 192}};
  const int valuePos[11][4] = {{66, 14, 60, 68},  {66, 32, 60, 50},  {66, 50, 60, 68},   {66, 136, 60, 70},
                               {66, 174, 60, 70}, {226, 14, 58, 64}, {226, 34, 58, 64},  {226, 64, 58, 64},
                               {226, 100, 58, 64}, {226, 82, 58, 14}, {226, 118, 58, 14}};
  const int radioPos[5][2][4] = {{{76, 70, 24, 8}, {104, 70, 24, 8}},   {{76, 88, 20, 8}, {104, 88, 24, 8}},
                                 {{76, 106, 20, 8}, {104, 106, 24, 8}}, {{70, 158, 24, 8}, {100, 158, 28, 8}},
                                 {{70, 194, 24, 8}, {100, 194, 28, 8}}};
  const wchar_t* radioText[5][2] = {{L"ON", L"OFF"}, {L"ON", L"OFF"}, {L"ON", L"OFF"}, {L"する", L"しない"},
                                    {L"する", L"しない"}};
  for (const Row& r : checks) {
    d.items.push_back({kFirstCheck + r.row, L"Button", r.text, check, r.x, r.y, r.cx, r.cy});
    if (r.row <= 10) {
      const int* v = valuePos[r.row];
      bool isEdit = r.row == 9 || r.row == 10;
      d.items.push_back({kFirstValue + r.row, isEdit ? L"Edit" : L"ComboBox", L"", isEdit ? edit : list, v[0], v[1],
                         v[2], v[3]});
      if (r.row <= 4) d.items.back().lines = kPrecisions;
      if (r.row == 0) d.items.back().lines = {L"寸法値と矢印", L"寸法値優先", L"矢印優先", L"最適フィット"};
      if (r.row == 1) d.items.back().lines = {L"寸法線と寸法値", L"引出線", L"引出線なし"};
      if (r.row == 2) d.items.back().lines = {L"中央", L"上", L"外側", L"JIS"};
    } else {
      int k = r.row - 11;
      for (int b = 0; b < 2; ++b) {
        const int* p = radioPos[k][b];
        d.items.push_back({kFirstRadio + 2 * k + b, L"Button", radioText[k][b],
                           static_cast<DWORD>(radio | (b == 0 ? WS_GROUP | WS_TABSTOP : 0)), p[0], p[1], p[2], p[3]});
      }
    }
    d.items.push_back({kFirstReference + r.row, L"Button", L"参照", ref, refPos[r.row][0], refPos[r.row][1], 26, 14});
  }
  return d;
}

// The colour lists: item 0 is 256 (ByLayer), item n is colour n - 1.
void Tvx_FillColorCombos(HWND dialog) {
  static const TCHAR* const named[] = {L"256(ByLayer)", L"0(ByBlock)", L"1(赤)", L"2(黄)",  L"3(緑)",
                                       L"4(水色)",      L"5(青)",      L"6(紫)", L"7(白)"};
  for (UINT id : {20042u, 20043u, 20044u}) {
    HWND combo = ::GetDlgItem(dialog, static_cast<int>(id));
    if (!combo) continue;
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const TCHAR* text : named) ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    for (int n = 8; n <= 255; ++n) {
      TCHAR text[8];
      swprintf(text, 8, L"%d", n);
      ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
}

int ColourFromItem(int item) {
  return item <= 0 ? 256 : item - 1;
}
int ItemFromColour(int colour) {
  return colour >= 256 ? 0 : colour + 1;
}

}  // namespace

class CTvxChDlg : public CDialog {
 public:
  explicit CTvxChDlg(CWnd* parent) : CDialog(420, parent) {
    HINSTANCE inst = DimInstance();
    if (inst && !tvx_find_dialog(inst, 420)) tvx_register_dialog(tvx_module_file_name(inst), ChDimTemplate());
  }

  int m_bKept = 0;
  int m_nResult = -1;
  int m_bBusy = 1;
  int m_nRefRow = 0;
  int m_checks[kRows] = {};
  int m_items[9] = {};
  std::vector<CString> m_styles;
  CString m_strHeight, m_strGap;
  int m_radios[5] = {};
  CTvxDlgFont m_dlgFont;

  BOOL OnInitDialog() override {
    m_bBusy = 1;
    CDialog::OnInitDialog();
    m_dlgFont.Attach(DimInstance(), m_hWnd, 420, g_tvxDpi.Scale(96));
    if (!m_bKept) {
      int bits = Tvx_GetCfgCmnInt(kStatusKey, 0);
      for (int k = 0; k < kRows; ++k) m_checks[k] = (bits >> k) & 1;
    }
    for (int k = 0; k < kRows; ++k) CheckDlgButton(kFirstCheck + k, m_checks[k] ? BST_CHECKED : BST_UNCHECKED);
    FillStyles();
    Tvx_FillColorCombos(m_hWnd);
    for (int i = 0; i < 9; ++i) Combo(kFirstValue + i, CB_SETCURSEL, m_items[i]);
    SetDlgItemText(kHeightEdit, m_strHeight);
    SetDlgItemText(kGapEdit, m_strGap);
    UpdateEnabling();
    m_bKept = 0;
    m_bBusy = 0;
    SetWindowText(thunk_getTvxProductName() + L"－寸法属性変更");
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (m_bBusy) return CDialog::OnCommand(wParam, lParam);
    if (id >= kFirstCheck && id < kFirstCheck + kRows && code == BN_CLICKED) {
      m_checks[id - kFirstCheck] = IsDlgButtonChecked(id) == BST_CHECKED;
      UpdateEnabling();
      return TRUE;
    }
    if (id >= kFirstRadio && id < kFirstRadio + 10 && code == BN_CLICKED) {
      m_radios[(id - kFirstRadio) / 2] = (id - kFirstRadio) % 2;
      UpdateEnabling();
      return TRUE;
    }
    if (id >= kFirstValue && id <= kStyleCombo && code == CBN_SELCHANGE) {
      m_items[id - kFirstValue] = static_cast<int>(Combo(id, CB_GETCURSEL, 0));
      return TRUE;
    }
    if (id >= kFirstReference && id <= kAllReference && code == BN_CLICKED) {
      m_nRefRow = static_cast<int>(id - kFirstReference);
      ReadControls();
      m_bKept = 1;
      m_nResult = 1;
      EndDialog(IDOK);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  void OnOK() override {
    ReadControls();
    m_bKept = 1;
    int bits = 0;
    for (int k = 0; k < kRows; ++k) bits |= (m_checks[k] ? 1 : 0) << k;
    TCHAR text[32];
    swprintf(text, 32, L"%d", bits);
    Tvx_SetCfgCmnStr(kStatusKey, text);
    m_nResult = 0;
    EndDialog(IDOK);
  }
  void OnCancel() override {
    m_nResult = -1;
    CDialog::OnCancel();
  }

 private:
  LRESULT Combo(UINT id, UINT msg, WPARAM wp) { return ::SendMessageW(::GetDlgItem(m_hWnd, id), msg, wp, 0); }

  void FillStyles() {
    m_styles.clear();
    Combo(kStyleCombo, CB_RESETCONTENT, 0);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* table = nullptr;
    if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbTextStyleTableIterator* it = nullptr;
    table->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbTextStyleTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* name = nullptr;
      record->getName(name);
      if (name && *name) {
        m_styles.push_back(name);
        ::SendMessageW(::GetDlgItem(m_hWnd, kStyleCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      }
      record->close();
    }
    delete it;
    table->close();
  }

  void ReadControls() {
    for (int k = 0; k < kRows; ++k) m_checks[k] = IsDlgButtonChecked(kFirstCheck + k) == BST_CHECKED;
    for (int i = 0; i < 9; ++i) m_items[i] = static_cast<int>(Combo(kFirstValue + i, CB_GETCURSEL, 0));
    GetDlgItemText(kHeightEdit, m_strHeight);
    GetDlgItemText(kGapEdit, m_strGap);
    for (int k = 0; k < 5; ++k) m_radios[k] = IsDlgButtonChecked(kFirstRadio + 2 * k + 1) == BST_CHECKED ? 1 : 0;
  }

  void Enable(UINT id, bool on) {
    if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(h, on ? TRUE : FALSE);
  }

  void UpdateEnabling() {
    for (int k = 0; k < kRows; ++k) {
      bool on = m_checks[k] != 0;
      Enable(kFirstReference + k, on);
      if (k <= 10) {
        Enable(kFirstValue + k, on);
      } else {
        UINT first = kFirstRadio + 2 * (k - 11);
        Enable(first, on);
        Enable(first + 1, on);
        CheckRadioButton(first, first + 1, m_radios[k - 11] ? first + 1 : first);
      }
    }
  }
};

class CFuncCHDIM : public CDrag {
 public:
  CFuncCHDIM(CDrag** current, std::uint32_t options) { BeginJob(current, options | 0x2000); }

  int Run();
  void OnText(int, const TCHAR*) {}
  void OnTile(int) {}

 private:
  int PickReference(ads_name entity, ads_point point);
  void Apply(const CTvxChDlg& dialog);
  void TakeReference(CTvxChDlg& dialog);

  ads_name m_ss = {0, 0};
};

int CFuncCHDIM::PickReference(ads_name entity, ads_point point) {
  ArxCmdSetText(L"参照する寸法を指示:");
  DimPick picked = Dim_EntSel(L"参照する寸法を指示:", entity, point);
  if (picked != DimPick::kPicked) return picked == DimPick::kMissed ? 1 : 0;
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return -5001;
  CAcTrn trans;
  AcDbObject* object = nullptr;
  if (!trans.m_pTrans || trans.m_pTrans->getObject(object, id, AcDb::kForRead) != Acad::eOk) return -5001;
  return AcDbDimension::cast(object) || AcDbLeader::cast(object) ? 2 : 1;
}

void CFuncCHDIM::TakeReference(CTvxChDlg& dialog) {
  for (;;) {
    ads_name entity = {0, 0};
    ads_point point = {0, 0, 0};
    int picked = PickReference(entity, point);
    if (picked <= 0) return;
    if (picked == 1) {
      acutPrintf(L"\n%s", kNotADimension);
      Dim_ShowStatus(kNotADimension);
      continue;
    }
    acedRestoreStatusBar();
    AcDbObjectId id;
    CAcTrn trans;
    AcDbObject* object = nullptr;
    if (acdbGetObjectId(id, entity) != Acad::eOk || !trans.m_pTrans ||
        trans.m_pTrans->getObject(object, id, AcDb::kForRead) != Acad::eOk)
      return;
    auto* dim = AcDbDimension::cast(object);
    if (!dim) continue;  // a leader: pick again
    AcDbDimStyleTableRecord* data = nullptr;
    if (dim->getDimstyleData(data) != Acad::eOk || !data) return;
    int row = dialog.m_nRefRow;
    auto wanted = [&](int k) { return row == kAllRows || row == k; };
    const int choices[5] = {data->dimatfit(), data->dimtmove(), data->dimtad(), data->dimdec(), data->dimtdec()};
    for (int k = 0; k < 5; ++k)
      if (wanted(k)) dialog.m_items[k] = choices[k];
    const int colours[3] = {data->dimclrd().colorIndex(), data->dimclre().colorIndex(), data->dimclrt().colorIndex()};
    for (int k = 5; k < 8; ++k)
      if (wanted(k)) dialog.m_items[k] = ItemFromColour(colours[k - 5]);
    if (wanted(8)) {
      AcDbTextStyleTableRecord* style = nullptr;
      if (acdbOpenObject(style, data->dimtxsty(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* name = nullptr;
        style->getName(name);
        for (size_t i = 0; i < dialog.m_styles.size(); ++i)
          if (name && dialog.m_styles[i] == name) {
            dialog.m_items[8] = static_cast<int>(i);
            break;
          }
        style->close();
      }
    }
    TCHAR text[64];
    if (wanted(9)) {
      acdbRToS(data->dimtxt(), 2, 4, text);
      dialog.m_strHeight = text;
    }
    if (wanted(10)) {
      acdbRToS(data->dimgap(), 2, 4, text);
      dialog.m_strGap = text;
    }
    const int flags[5] = {data->dimtih(), data->dimtoh(), data->dimtofl(), data->dimzin(), data->dimtzin()};
    for (int k = 11; k < kRows; ++k)
      if (wanted(k)) dialog.m_radios[k - 11] = flags[k - 11] != 0 ? 0 : 1;
    delete data;
    return;
  }
}

void CFuncCHDIM::Apply(const CTvxChDlg& dialog) {
  ArxCmdSetText(L"変更するｵﾌﾞｼﾞｪｸﾄを選択:");
  resbuf* filter = acutBuildList(RTDXF0, L"DIMENSION", RTNONE);
  ArxCmdNotifyNULL(1);
  int rc = acedSSGet(nullptr, nullptr, nullptr, filter, m_ss);
  ArxCmdNotifyNULL(0);
  acutRelRb(filter);
  Adesk::Int32 count = 0;
  if (rc != RTNORM || acedSSLength(m_ss, &count) != RTNORM || count == 0) return;
  ArxCmdSetText(L"寸法属性変更中! しばらくお待ち下さい.");
  for (int k = 0; k < kRows; ++k) {
    if (!dialog.m_checks[k]) continue;
    int status;
    if (k == 8) {
      int item = dialog.m_items[8];
      CString name = item >= 0 && item < static_cast<int>(dialog.m_styles.size()) ? dialog.m_styles[item] : CString();
      status = acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, kVariables[k], RTSTR, static_cast<const TCHAR*>(name),
                            RTSTR, L"", RTPICKS, m_ss, RTSTR, L"", RTNONE);
    } else if (k == 9 || k == 10) {
      const CString& text = k == 9 ? dialog.m_strHeight : dialog.m_strGap;
      double value = text.IsEmpty() ? 0.0 : wcstod(text, nullptr);
      status = acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, kVariables[k], RTREAL, value, RTSTR, L"", RTPICKS, m_ss,
                            RTSTR, L"", RTNONE);
    } else {
      int value;
      if (k <= 4)
        value = dialog.m_items[k];
      else if (k <= 7)
        value = ColourFromItem(dialog.m_items[k]);
      else if (k <= 13)
        value = dialog.m_radios[k - 11] ? 0 : 1;
      else
        value = dialog.m_radios[k - 11] ? 0 : 8;
      status = acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, kVariables[k], RTSHORT, value, RTSTR, L"", RTPICKS, m_ss,
                            RTSTR, L"", RTNONE);
    }
    if (status != RTNORM) break;
  }
}

int CFuncCHDIM::Run() {
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  {
    CAcModuleResourceOverride resources(DimInstance());
    auto* dialog = new CTvxChDlg(acedGetAcadFrame());
    for (;;) {
      dialog->m_nResult = -1;
      if (dialog->DoModal() == -1) {
        acutPrintf(L"\n[Tvxｴﾗｰ]寸法属性変更ﾀﾞｲｱﾛｸﾞの生成に失敗.");
        break;
      }
      if (dialog->m_nResult == 0) {
        Apply(*dialog);
        break;
      }
      if (dialog->m_nResult != 1) break;
      TakeReference(*dialog);
    }
    acedCommandS(RTNONE);
    if (m_ss[0] || m_ss[1]) acedSSFree(m_ss);
    delete dialog;
    acedRestoreStatusBar();
  }
  Tvx_RestoreCmdEcho(echo);
  return RTNORM;
}

void Cmd_ChDim() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncCHDIM(&data->m_pCurCmd, 0);
  data->m_pCurCmd = cmd;
  cmd->Run();
  delete cmd;
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
