// Hatching: TVX_BHAT asks angle, spacing, double hatching and island style in its own dialog and
// drives the host's BHATCH with the hatch element's properties; TVX_HATCH makes the hatch element
// current for the host's BHATCH and puts everything back when BHATCH ends.
#include <cmath>
#include <cwchar>

#include "cdrag.h"
#include "draw_module.h"
#include "draw_output.h"
#include "tvx_bind.h"
#include "tvx_colors.h"
#include "tvx_dlgdriver.h"
#include "tvx_dpi.h"
#include "tvx_pick.h"
#include "tvx_statics.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_pictures.h"

namespace {

// Number of the line type entry both commands work with: Cmn turns it into the key suffix 002, and
// HatchRoutine passes it to the layer manager.
constexpr int kHatchElement = 2;
// Indexed by HatchValues::style, so the order must match the radios 1006 to 1008, the picture
// radios 1022 to 1024 and the bitmaps 110 to 112.
const TCHAR* const kStyleLetters[3] = {L"N", L"O", L"I"};

HINSTANCE DrawInstance() {
  // GetModuleHandleW does not raise the module's reference count, so the handle must not be freed.
  // It is null when no module of that name is loaded.
  return GetModuleHandleW(L"TvxFunc2.arx");
}

CString Cmn(const TCHAR* field) {
  CString key;
  // Builds keys such as "TvxLineType/Lay002". A missing setting comes back as an empty string,
  // which callers take as "not configured".
  key.Format(L"TvxLineType/%s%03d", field, kHatchElement);
  TCHAR out[512] = L"";
  Tvx_GetCfgCmnStr(key, out, L"");
  return out;
}

// A colour number as the host's colour variables spell it.
CString ColorText(int color) {
  if (color == 256) return L"BYLAYER";
  if (color == 0) return L"BYBLOCK";
  CString s;
  s.Format(L"%d", color);
  return s;
}

// Name for display only; ColorText makes the spelling the host's variables accept. Numbers without
// a name here are shown as digits, for example 30 as "30".
CString ColorName(int color) {
  switch (color) {
    case 0:
      return L"ByBlock";
    case 1:
      return L"赤";
    case 2:
      return L"黄";
    case 3:
      return L"緑";
    case 4:
      return L"水色";
    case 5:
      return L"青";
    case 6:
      return L"紫";
    case 7:
      return L"白";
    case 256:
      return L"ByLayer";
    default: {
      CString s;
      s.Format(L"%d", color);
      return s;
    }
  }
}

// The dialog's values and the settings they are stored in.
struct HatchValues {
  // Angle and spacing are kept as typed text. They become numbers in SetHatchVariables, so the
  // dialog can show an expression again just as it was entered.
  CString angle = L"0";
  CString space = L"0";
  int doubled = 0;
  int continuous = 0;
  int preview = 0;
  int style = 0;

  void Load() {
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxHatchAngle", text, L"0");
    angle = text;
    Tvx_GetCfgCmnStr(L"TvxHatchSpace", text, L"0");
    space = text;
    doubled = Tvx_GetCfgCmnInt(L"TvxHatchDouble", 0);
    continuous = Tvx_GetCfgCmnInt(L"TvxHatchContinue", 0);
    preview = Tvx_GetCfgCmnInt(L"TvxHatchPreview", 0);
    style = Tvx_GetCfgCmnInt(L"TvxHatchStyle", 0);
    // The style is used as an array index in kStyleLetters and in the save dialog, so a stored
    // value outside 0 to 2 falls back to 0.
    if (style < 0 || style > 2) style = 0;
  }
  void Store() const {
    Tvx_SetCfgCmnStr(L"TvxHatchAngle", angle);
    Tvx_SetCfgCmnStr(L"TvxHatchSpace", space);
    Tvx_SetCfgCmnInt(L"TvxHatchDouble", doubled);
    Tvx_SetCfgCmnInt(L"TvxHatchStyle", style);
    Tvx_SetCfgCmnInt(L"TvxHatchContinue", continuous);
    Tvx_SetCfgCmnInt(L"TvxHatchPreview", preview);
  }
};

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const UINT kNone = static_cast<UINT>(-1);

// Describes the main dialog in code. The ids are a contract with CTvxBhDlg: it computes some of
// them by adding the style to 1006 or 1022, so each of those triples must stay consecutive.
// WS_GROUP on 1006 and 1022 separates the two radio rows; without it, checking a button in one row
// would clear the other. The default button is 1001, so Enter asks for an inner point.
TvxDlgTemplate HatchTemplate() {
  TvxDlgTemplate d;
  d.id = 101;
  d.caption = L"Tolvex－ﾊｯﾁﾝｸﾞ";
  d.cx = 236;
  d.cy = 176;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Static", L"角度 ：", SS_LEFT, 8, 10, 30, 10},
      {1009, L"Edit", L"", kEdit, 40, 8, 60, 12},
      {kNone, L"Static", L"間隔 ：", SS_LEFT, 8, 26, 30, 10},
      {1010, L"Edit", L"", kEdit, 40, 24, 60, 12},
      {1003, L"Button", L"ダブルハッチング", kCheck, 8, 42, 92, 10},
      {1004, L"Button", L"連続", kCheck, 8, 56, 92, 10},
      {1005, L"Button", L"プレビュー", kCheck, 8, 70, 92, 10},
      {kNone, L"Button", L"島の検出スタイル", BS_GROUPBOX, 108, 4, 120, 86},
      {1006, L"Button", L"標準", kRadio | WS_GROUP | WS_TABSTOP, 114, 16, 34, 10},
      {1007, L"Button", L"外側のみ", kRadio, 150, 16, 36, 10},
      {1008, L"Button", L"内側含む", kRadio, 188, 16, 36, 10},
      {1022, L"Button", L"", kRadio | BS_BITMAP | WS_GROUP, 114, 32, 34, 34},
      {1023, L"Button", L"", kRadio | BS_BITMAP, 150, 32, 34, 34},
      {1024, L"Button", L"", kRadio | BS_BITMAP, 188, 32, 34, 34},
      {kNone, L"Static", L"画層 ：", SS_LEFT, 8, 96, 30, 10},
      {1011, L"Static", L"", SS_LEFT, 40, 96, 188, 10},
      {1014, L"Static", L"ACAD線種：", SS_LEFT, 8, 110, 44, 10},
      {1012, L"Static", L"", SS_LEFT, 54, 110, 174, 10},
      {kNone, L"Static", L"色　  ：", SS_LEFT, 8, 124, 30, 10},
      {1021, L"Static", L"", SS_LEFT | WS_BORDER, 40, 123, 14, 10},
      {1013, L"Static", L"", SS_LEFT, 58, 124, 170, 10},
      {1000, L"Button", L"ｵﾌﾞｼﾞｪｸﾄを選択", kPush, 8, 142, 70, 14},
      {1001, L"Button", L"内側の点を指示", BS_DEFPUSHBUTTON | WS_TABSTOP, 82, 142, 70, 14},
      {1002, L"Button", L"設定を保存", kPush, 156, 142, 72, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 156, 158, 72, 14},
  };
  return d;
}

TvxDlgTemplate SaveTemplate() {
  TvxDlgTemplate d;
  d.id = 102;
  d.caption = L"Tolvex－設定保存";
  d.cx = 170;
  d.cy = 118;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  // Six text rows, 14 units apart: id 1015 lands at y = 8 and id 1020 at y = 8 + 14 * 5 = 78,
  // above the buttons at 96. CDlgSave fills them by id.
  for (UINT id = 1015; id <= 1020; ++id)
    d.items.push_back({id, L"Static", L"", SS_LEFT, 10, static_cast<short>(8 + 14 * (id - 1015)), 150, 10});
  d.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 96, 50, 14});
  d.items.push_back({IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 90, 96, 50, 14});
  return d;
}

// The host links the module's dialogs and bitmaps into it; here they are registered for its
// instance.
void EnsureResources() {
  HINSTANCE inst = DrawInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring(L"TvxFunc2.arx");
  // Run calls this for each command, so a dialog that can already be found is not registered
  // again.
  if (!tvx_find_dialog(inst, 101)) tvx_register_dialog(module, HatchTemplate());
  if (!tvx_find_dialog(inst, 102)) tvx_register_dialog(module, SaveTemplate());
  Tvx_RegisterPictureFiles(
      inst, {{110, "BHSTYLE_N.BMP", true}, {111, "BHSTYLE_O.BMP", true}, {112, "BHSTYLE_I.BMP", true}}, module);
}

class CDlgSave : public CDialog {
 public:
  // Works on its own copy of the values and only displays them. The caller decides from the result
  // of DoModal whether to store them.
  CDlgSave(const HatchValues& values, CWnd* parent) : CDialog(102, parent), m_values(values) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_font.Attach(DrawInstance(), m_hWnd, 102, g_tvxDpi.Scale(96));
    SetWindowText(thunk_getTvxProductName() + L"－設定保存");
    static const TCHAR* const kStyles[3] = {L"島検出スタイルは標準", L"島検出スタイルは外側のみ",
                                            L"島検出スタイルは内側含む"};
    SetDlgItemText(1015, CString(L"角度 = ") + m_values.angle);
    SetDlgItemText(1016, CString(L"間隔 = ") + m_values.space);
    SetDlgItemText(1017, m_values.doubled ? L"ダブルハッチングをする" : L"ダブルハッチングをしない");
    SetDlgItemText(1018, kStyles[m_values.style]);
    SetDlgItemText(1019, m_values.continuous ? L"連続ハッチングをする" : L"連続ハッチングをしない");
    SetDlgItemText(1020, m_values.preview ? L"プレビュー表示をする" : L"プレビュー表示をしない");
    m_bInit = false;
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Until OnInitDialog is done, commands go to the base class; afterwards only OK and Cancel
    // have an effect.
    if (m_bInit) return CDialog::OnCommand(wParam, lParam);
    UINT id = LOWORD(wParam);
    if (id == IDOK) EndDialog(IDOK);
    if (id == IDCANCEL) EndDialog(IDCANCEL);
    return TRUE;
  }

  HatchValues m_values;
  bool m_bInit = true;
  CTvxDlgFont m_font;
};

// The main dialog. Run keeps one object and shows it again after a rejected preview, so members
// outlive the window: m_values holds the last input, while m_bInit and the bitmaps have to be set
// up anew on each showing. Run and HatchOnce read the answer from m_nResult and m_values after the
// window has closed.
class CTvxBhDlg : public CDialog {
 public:
  explicit CTvxBhDlg(CWnd* parent) : CDialog(101, parent) {}

  BOOL OnInitDialog() override {
    // Set again for a repeated showing. Filling the edits below sends change notifications, which
    // OnCommand swallows while this is true.
    m_bInit = true;
    CDialog::OnInitDialog();
    m_font.Attach(DrawInstance(), m_hWnd, 101, g_tvxDpi.Scale(96));
    // Settings are loaded only until the user's input has been taken once; after that a reopened
    // dialog shows what was entered last, even if it was not saved.
    if (!m_bTaken) m_values.Load();
    CheckDlgButton(1003, m_values.doubled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1004, m_values.continuous ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1005, m_values.preview ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(1009, m_values.angle);
    SetDlgItemText(1010, m_values.space);
    {
      CAcModuleResourceOverride resources(DrawInstance());
      for (int i = 0; i < 3; ++i) {
        // The CBitmap may still own the picture of an earlier showing, and LoadBitmap needs an
        // object without a handle.
        m_bitmaps[i].DeleteObject();
        if (m_bitmaps[i].LoadBitmap(110 + i))
          SendDlgItemMessage(1022 + i, BM_SETIMAGE, IMAGE_BITMAP,
                             reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_bitmaps[i].GetSafeHandle())));
      }
    }
    SetWindowText(thunk_getTvxProductName() + L"－ﾊｯﾁﾝｸﾞ");
    Refresh();
    m_bInit = false;
    return TRUE;
  }

  // Layer, line type, colour of the hatch element and the style radios.
  void Refresh() {
    CString layer = Cmn(L"Lay");
    if (!layer.IsEmpty()) SetDlgItemText(1011, layer);
    // With Use equal to 1 the row shows the Par setting under the product's own label; otherwise
    // it shows the host line type, and the label has to be set back.
    if (Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0) == 1) {
      SetDlgItemText(1012, Cmn(L"Par"));
      SetDlgItemText(1014, thunk_getTvxShortProductName() + L"線種：");
    } else {
      CString lin = Cmn(L"Lin"), shown = lin;
      if (lin.CompareNoCase(L"BYLAYER") == 0) {
        CString lln = Cmn(L"Lln");
        // A BYLAYER line type is shown with the layer's one in brackets. Where that is marked as
        // unspecified, the current CELTYPE stands in for it.
        if (lln == L"(無指定)") lln = Tvx_DrawGetText(L"CELTYPE");
        shown = lln.IsEmpty() ? CString(L"ByLayer") : L"ByLayer(" + lln + L")";
      } else if (lin == L"(無指定)") {
        shown = Tvx_DrawGetText(L"CELTYPE");
      }
      SetDlgItemText(1012, shown);
      SetDlgItemText(1014, L"ACAD線種：");
    }
    int color = _wtoi(Cmn(L"Col"));
    CString name;
    // For a by-layer colour the layer's colour supplies both name and swatch. With Col 256 and Lcl
    // 3 and Use 0 the name reads ByLayer(緑) and the swatch takes colour 3. Without a layer colour
    // the number stays 256.
    if (color == 256) {
      CString lcl = Cmn(L"Lcl");
      if (!lcl.IsEmpty()) {
        int layerColor = _wtoi(lcl);
        name = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0) == 0 ? L"ByLayer(" + ColorName(layerColor) + L")"
                                                            : ColorName(layerColor);
        // Replaced only after the name is made, so the swatch below gets a concrete colour while
        // the text can still say ByLayer.
        color = layerColor;
      }
    } else if (color < 0) {
      CString current = Tvx_DrawGetText(L"CECOLOR");
      // A negative number means no colour of its own: the current CECOLOR is shown, translated
      // back from the host's words to 256 or 0.
      color = current.CompareNoCase(L"BYLAYER") == 0 ? 256 : current.CompareNoCase(L"BYBLOCK") == 0 ? 0 : _wtoi(current);
    }
    if (name.IsEmpty()) name = ColorName(color);
    SetDlgItemText(1013, name);
    // Zero-based, and OnPaint adds the 1 back. ByLayer and ByBlock have no single colour to paint,
    // so they use index 6, which is colour 7.
    m_nSwatch = color == 256 || color == 0 ? 6 : color - 1;
    // Both rows are set from the same value, so a click on a text radio also moves the picture
    // radio and the reverse.
    CheckRadioButton(1006, 1008, 1006 + m_values.style);
    CheckRadioButton(1022, 1024, 1022 + m_values.style);
  }

  // Copies the controls into m_values. It must run before EndDialog, because the controls are gone
  // once DoModal returns. Only the text radios are read; Refresh keeps the picture row equal to
  // them.
  void Take() {
    m_values.doubled = IsDlgButtonChecked(1003) ? 1 : 0;
    m_values.continuous = IsDlgButtonChecked(1004) ? 1 : 0;
    m_values.preview = IsDlgButtonChecked(1005) ? 1 : 0;
    GetDlgItemText(1009, m_values.angle);
    GetDlgItemText(1010, m_values.space);
    for (int i = 0; i < 3; ++i)
      if (IsDlgButtonChecked(1006 + i)) m_values.style = i;
    m_bTaken = true;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (m_bInit) return TRUE;
    UINT id = LOWORD(wParam);
    switch (id) {
      case 1000:
      case 1001:
        Take();
        // The result chooses the branch in HatchOnce: 0 selects objects, 1 picks an inner point. A
        // negative value makes Run stop.
        m_nResult = id == 1000 ? 0 : 1;
        EndDialog(IDOK);
        return TRUE;
      case IDCANCEL:
        m_nResult = -1;
        EndDialog(IDCANCEL);
        return TRUE;
      case 1002: {
        // The save dialog should list what is on screen now, so the edits are read first; storing
        // waits for its OK.
        Take();
        CDlgSave save(m_values, this);
        if (save.DoModal() == IDOK) m_values.Store();
        return TRUE;
      }
      case 1003:
        m_values.doubled = IsDlgButtonChecked(1003) ? 1 : 0;
        return TRUE;
      case 1004:
        m_values.continuous = IsDlgButtonChecked(1004) ? 1 : 0;
        return TRUE;
      case 1005:
        m_values.preview = IsDlgButtonChecked(1005) ? 1 : 0;
        return TRUE;
      case 1006:
      case 1007:
      case 1008:
        m_values.style = static_cast<int>(id - 1006);
        Refresh();
        return TRUE;
      case 1022:
      case 1023:
      case 1024:
        m_values.style = static_cast<int>(id - 1022);
        Refresh();
        return TRUE;
      default:
        return CDialog::OnCommand(wParam, lParam);
    }
  }

  void OnPaint() override {
    // Created before the early return on purpose: the CPaintDC validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CWnd* swatch = GetDlgItem(1021);
    if (!swatch) return;
    CRect r;
    swatch->GetWindowRect(&r);
    ScreenToClient(&r);
    std::uint32_t rgb = acedGetRGB(m_nSwatch + 1);
    // The host's colour value has red in the lowest byte, then green, then blue.
    dc.FillSolidRect(&r, RGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  }

  HatchValues m_values;
  int m_nResult = -1;
  int m_nSwatch = 6;
  bool m_bTaken = false;
  bool m_bInit = true;
  CBitmap m_bitmaps[3];
  CTvxDlgFont m_font;
};

CDrag* g_pBhat = nullptr;

// One run of TVX_BHAT. The constructor records the host variables, HatchOnce overwrites them
// through SetHatchVariables just before it starts BHATCH, and Restore puts the recorded values
// back at the end of Run. The destructor does not restore, so a new exit from Run that comes after
// a hatch must call Restore itself.
class CFuncBHAT : public CDrag {
 public:
  explicit CFuncBHAT(CDrag** slot) {
    BeginJob(slot, 0 | 0x2000);
    m_celtype = Tvx_DrawGetText(L"CELTYPE");
    m_cecolor = Tvx_DrawGetText(L"CECOLOR");
    m_clayer = Tvx_DrawGetText(L"CLAYER");
    m_hpname = Tvx_DrawGetText(L"HPNAME");
    m_hpang = Tvx_DrawGetReal(L"HPANG", 0);
    // The second argument is the value used when the variable cannot be read, and it is also what
    // Restore would write back.
    m_hpspace = Tvx_DrawGetReal(L"HPSPACE", 1);
    m_hpdouble = Tvx_DrawGetShort(L"HPDOUBLE", 0);
    m_celweight = Tvx_DrawGetShort(L"CELWEIGHT", -1);
    m_hpcolor = Tvx_DrawGetText(L"HPCOLOR");
  }

  void Restore() {
    Tvx_DrawSetText(L"CLAYER", m_clayer);
    Tvx_DrawSetText(L"CELTYPE", m_celtype);
    Tvx_DrawSetText(L"CECOLOR", m_cecolor);
    Tvx_DrawSetText(L"HPNAME", m_hpname);
    Tvx_DrawSetReal(L"HPANG", m_hpang);
    Tvx_DrawSetReal(L"HPSPACE", m_hpspace);
    Tvx_DrawSetShort(L"HPDOUBLE", m_hpdouble);
    Tvx_DrawSetShort(L"CELWEIGHT", m_celweight);
    Tvx_DrawSetText(L"HPCOLOR", m_hpcolor);
  }

  // The hatch element's properties and the dialog's pattern values; false when its layer could
  // not be made.
  bool SetHatchVariables(const HatchValues& v) {
    CString layer = Cmn(L"Lay"), layerColor = Cmn(L"Lcl"), color = Cmn(L"Col"), layerLinetype = Cmn(L"Lln");
    CString linetype = Cmn(L"Lin");
    int layerWeight = Tvx_LineWeightFromText(Cmn(L"Lwt")), weight = Tvx_LineWeightFromText(Cmn(L"Wat"));
    if (!layer.IsEmpty()) {
      bool exists = false;
      if (resbuf* rb = acdbTblSearch(L"LAYER", layer, 0)) {
        exists = true;
        acutRelRb(rb);
      }
      // A missing layer is created only when both its colour and its line type are configured. The
      // same pair is required below before the layer becomes current, so an incomplete
      // configuration leaves CLAYER alone.
      if (!exists && !layerColor.IsEmpty() && !layerLinetype.IsEmpty()) {
        resbuf* tokens = acutBuildList(RTSTR, L".LAYER", RTSTR, L"N", RTSTR, static_cast<const TCHAR*>(layer), RTSTR,
                                       L"C", RTSTR, static_cast<const TCHAR*>(layerColor), RTSTR,
                                       static_cast<const TCHAR*>(layer), RTSTR, L"L", RTSTR,
                                       static_cast<const TCHAR*>(layerLinetype), RTSTR,
                                       static_cast<const TCHAR*>(layer), RTNONE);
        resbuf* last = tokens;
        while (last->rbnext) last = last->rbnext;
        // The weight is held in hundredths of a millimetre, while the command wants millimetres:
        // 25 becomes 0.25. The empty string after it ends the LAYER command; without a weight only
        // that ending is appended.
        if (layerWeight >= 0)
          last->rbnext = acutBuildList(RTSTR, L"LW", RTREAL, layerWeight / 100.0, RTSTR,
                                       static_cast<const TCHAR*>(layer), RTSTR, L"", RTNONE);
        else
          last->rbnext = acutBuildList(RTSTR, L"", RTNONE);
        int rc = acedCmdS(tokens);
        // The tail was linked into the same chain, so one release frees both parts, and it happens
        // before the result is tested.
        acutRelRb(tokens);
        if (rc != RTNORM) return false;
        exists = true;
      }
      if (exists && !layerColor.IsEmpty() && !layerLinetype.IsEmpty()) Tvx_DrawSetText(L"CLAYER", layer);
    }
    // Without a colour of its own the hatch uses the colour recorded at the start, not the present
    // CECOLOR, which an earlier pass of a continuous run may have changed.
    CString colorText = color.IsEmpty() || _wtoi(color) < 0 ? m_cecolor : ColorText(_wtoi(color));
    if (!linetype.IsEmpty() && linetype != L"(無指定)") Tvx_DrawSetText(L"CELTYPE", linetype);
    Tvx_DrawSetText(L"CECOLOR", colorText);
    Tvx_DrawSetText(L"HPCOLOR", colorText);
    // At -100 CELWEIGHT keeps its value; other results, including negative ones, are written.
    if (weight != -100) Tvx_DrawSetShort(L"CELWEIGHT", weight);
    Tvx_DrawSetText(L"HPNAME", L"_USER");
    double angle = 0;
    // The angle may be an expression; if it cannot be evaluated, its leading number is used. HPANG
    // takes radians, so 45 is written as 45 / 180 * π, about 0.785.
    if (!Tvx_DrawCalc(v.angle, &angle)) angle = _wtof(v.angle);
    if (Tvx_IsNearZero(angle, 8)) angle = 0;
    Tvx_DrawSetReal(L"HPANG", angle / 180.0 * 3.14159265358979323846);
    // The spacing is entered at paper size and multiplied by the dimension scale: 3 at a scale of
    // 50 gives 150 in the drawing.
    Tvx_DrawSetReal(L"HPSPACE", _wtof(v.space) * Tvx_GetDimScale());
    Tvx_DrawSetShort(L"HPDOUBLE", v.doubled);
    return true;
  }

  // One hatch by a point or by objects: RTNORM when the host's BHATCH ran.
  int HatchOnce(const CTvxBhDlg& dlg, ads_name ss, bool& haveSet) {
    const HatchValues& v = dlg.m_values;
    if (dlg.m_nResult == 1) {
      // Object snap stays frozen after a successful hatch, so the next point of a continuous run
      // is picked the same way. Run lifts it when a pass fails and again at its end.
      Tvx_FreezeOsMode(1);
      ArxCmdSetText(L"\n内側の点を指示:");
      ads_point p;
      // The variables are changed only after a point was given, so cancelling the pick leaves them
      // as they were.
      if (acedGetPoint(nullptr, L"\n内側の点を指示:", p) != RTNORM || !SetHatchVariables(v)) return RTCAN;
      return acedCommandS(RTSTR, L".BHATCH", RT3DPOINT, p, RTSTR, L"A", RTSTR, L"S", RTSTR, kStyleLetters[v.style],
                          RTSTR, L"", RTSTR, L"", RTNONE);
    }
    ArxCmdSetText(L"\nｵﾌﾞｼﾞｪｸﾄを選択:");
    // ss belongs to Run, and haveSet tells whether it holds a live selection set. The old set is
    // freed before a new one is asked for, because the host allows only a limited number at a
    // time.
    if (haveSet) {
      acedSSFree(ss);
      haveSet = false;
    }
    ArxCmdNotifyNULL(1);
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    // Switched back before the result is looked at, so a cancelled selection does not leave it on.
    ArxCmdNotifyNULL(0);
    if (rc != RTNORM) return RTCAN;
    haveSet = true;
    if (!SetHatchVariables(v)) return RTCAN;
    return acedCommandS(RTSTR, L".BHATCH", RTSTR, L"S", RTPICKS, ss, RTSTR, L"", RTSTR, L"A", RTSTR, L"S", RTSTR,
                        kStyleLetters[v.style], RTSTR, L"", RTSTR, L"", RTNONE);
  }

  // The preview question; false when the user wants the hatch back out.
  static bool Accepted() {
    CWnd* frame = acedGetAcadFrame();
    CString caption = thunk_getTvxProductName() + L"-ﾊｯﾁﾝｸﾞ";
    int answer = ::MessageBoxW(frame ? frame->m_hWnd : nullptr, L"よろしいですか？", caption, MB_YESNO);
    // Only an explicit No removes the hatch; a message box that could not be shown counts as
    // agreement.
    if (answer != IDNO) return true;
    // The filter keeps an entity other than a hatch from being selected and erased.
    resbuf* filter = acutBuildList(RTDXF0, L"HATCH", RTNONE);
    ads_name last;
    if (acedSSGet(L"L", nullptr, nullptr, filter, last) == RTNORM) {
      acedCommandS(RTSTR, L"ERASE", RTPICKS, last, RTSTR, L"", RTNONE);
      acedSSFree(last);
    }
    acutRelRb(filter);
    return false;
  }

  void Run() {
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 0);
    EnsureResources();
    CTvxBhDlg* dlg = nullptr;
    {
      CAcModuleResourceOverride resources(DrawInstance());
      // The template is looked up before the dialog is made, so a failed registration ends in the
      // message below. Nothing has been changed by then except the command echo, which is why that
      // exit restores only the echo.
      if (tvx_find_dialog(DrawInstance(), 101)) dlg = new CTvxBhDlg(acedGetAcadFrame());
    }
    if (!dlg) {
      acutPrintf(L"\n[Tvxｴﾗｰ]%sﾊｯﾁﾝｸﾞﾀﾞｲｱﾛｸﾞの生成に失敗.", static_cast<const TCHAR*>(thunk_getTvxShortProductName()));
      Tvx_RestoreCmdEcho(echo);
      return;
    }
    ads_name ss = {0, 0};
    bool haveSet = false;
    // The outer loop shows the dialog, the inner one hatches. A cancelled or failed hatch ends
    // both, because again is still false; No at the preview sets it and reopens the dialog with
    // the last values; with continuous on, further hatches follow without the dialog.
    for (bool again = true; again;) {
      again = false;
      INT_PTR shown;
      {
        CAcModuleResourceOverride resources(DrawInstance());
        shown = dlg->DoModal();
      }
      if (shown == -1) {
        acutPrintf(L"\n[Tvxｴﾗｰ]%sﾊｯﾁﾝｸﾞﾀﾞｲｱﾛｸﾞの生成に失敗.",
                   static_cast<const TCHAR*>(thunk_getTvxShortProductName()));
        break;
      }
      if (dlg->m_nResult < 0) break;
      do {
        int rc = HatchOnce(*dlg, ss, haveSet);
        if (rc != RTNORM) {
          Tvx_FreezeOsMode(0);
          TvxDlgResetOsmode();
          break;
        }
        if (dlg->m_values.preview && !Accepted()) {
          again = true;
          break;
        }
      } while (dlg->m_values.continuous);
    }
    Tvx_FreezeOsMode(0);
    // Called without arguments this cancels a command still waiting for input, so the variables
    // below are not written in the middle of it.
    acedCommandS(RTNONE);
    if (haveSet) acedSSFree(ss);
    acedRestoreStatusBar();
    Restore();
    delete dlg;
    Tvx_RestoreCmdEcho(echo);
  }

  CString m_celtype, m_cecolor, m_clayer, m_hpname, m_hpcolor;
  double m_hpang = 0, m_hpspace = 1;
  int m_hpdouble = 0, m_celweight = -1;
};

// ---- TVX_HATCH ----

void HatchRoutine(bool fromReactor);

// Watches for the end of the BHATCH that HatchRoutine started. It is registered with the editor
// only while m_docs has an entry, and HatchRoutine and Tvx_HatchUnload have to keep the two in
// step.
class CHatchMode : public AcEditorReactor {
 public:
  void commandEnded(const ACHAR* name) override { Watch(name); }
  void commandCancelled(const ACHAR* name) override { Watch(name); }

  void Watch(const ACHAR* name) {
    // Editor events arrive for commands in general, so others are dropped here by name, ignoring
    // case.
    if (!name || _wcsicmp(name, L"BHATCH") != 0 || m_docs.isEmpty()) return;
    AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
    if (Tvx_GetCfgDocInt(doc, L"HatchMode", 0) != 0) HatchRoutine(true);
  }

  AcArray<AcApDocument*> m_docs;
};

CHatchMode* g_pHatchMode = nullptr;
CTvxLayManager* g_pHatchLayers = nullptr;
CString g_savedHpColor;

// A small state machine kept in the document setting HatchMode. At 0 it makes the hatch element
// current, registers the reactor, moves to 1 and sends BHATCH. At 1, reached when BHATCH ends or
// when TVX_HATCH is entered again, it undoes the set-up, moves to 2 and sends TVX_HATCH. That last
// call lands in the default branch, which returns the mode to 0 for the next use.
void HatchRoutine(bool fromReactor) {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  switch (Tvx_GetCfgDocInt(doc, L"HatchMode", 0)) {
    case 0: {
      delete g_pHatchLayers;
      g_pHatchLayers = new CTvxLayManager(TVX_LAYKIND_LINETYPE, kHatchElement);
      g_pHatchLayers->SetCurrent();
      // Saved before it is overwritten. The new value is read from CECOLOR after SetCurrent, so it
      // follows the colour then in force.
      g_savedHpColor = Tvx_DrawGetText(L"HPCOLOR");
      Tvx_DrawSetText(L"HPCOLOR", Tvx_DrawGetText(L"CECOLOR"));
      if (!g_pHatchMode) g_pHatchMode = new CHatchMode;
      // Tested before the document is added: an empty list means the reactor is not registered
      // yet, which prevents a second registration.
      if (g_pHatchMode->m_docs.isEmpty()) acedEditor->addReactor(g_pHatchMode);
      if (!g_pHatchMode->m_docs.contains(doc)) g_pHatchMode->m_docs.append(doc);
      // The mode must be 1 before BHATCH is sent, since Watch acts only on a mode other than 0.
      Tvx_SetCfgDocInt(doc, L"HatchMode", 1);
      Tvx_SendCommandString(L".BHATCH\n");
      break;
    }
    case 1:
      if (g_pHatchMode) {
        // The document is taken off the list and the mode changed before a pending BHATCH is
        // cancelled below, so the cancellation does not run this branch a second time.
        g_pHatchMode->m_docs.remove(doc);
        if (g_pHatchMode->m_docs.isEmpty()) acedEditor->removeReactor(g_pHatchMode);
      }
      Tvx_SetCfgDocInt(doc, L"HatchMode", 2);
      // From the reactor BHATCH has already ended: nothing is pending to cancel.
      if (!fromReactor) acedCommandS(RTNONE);
      delete g_pHatchLayers;
      g_pHatchLayers = nullptr;
      Tvx_DrawSetText(L"HPCOLOR", g_savedHpColor);
      Tvx_SendCommandString(L"TVX_HATCH\n");
      break;
    default:
      Tvx_SetCfgDocInt(doc, L"HatchMode", 0);
      acedCommandS(RTNONE);
      break;
  }
}

}  // namespace

void Tvx_CmdBhat() {
  auto* work = new CFuncBHAT(&g_pBhat);
  work->Run();
  delete work;
  g_pBhat = nullptr;
}

void Tvx_CmdHatch() {
  HatchRoutine(false);
}

// The module's unload: the reactor of a HATCH that still waits goes with it.
void Tvx_HatchUnload() {
  if (g_pHatchMode) {
    // The reactor is registered exactly while documents are listed. It has to leave the editor
    // before it is deleted, or the editor would call a dead object at the next command.
    if (!g_pHatchMode->m_docs.isEmpty()) acedEditor->removeReactor(g_pHatchMode);
    delete g_pHatchMode;
    g_pHatchMode = nullptr;
  }
  delete g_pHatchLayers;
  g_pHatchLayers = nullptr;
}
