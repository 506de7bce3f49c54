/*
 * Shows, labels and reads the fields on one side of a welding symbol, following the rules of the
 * chosen standard edition. A symbol number leads through the edition's FormRow list to a WeldForm,
 * whose steps ShowForm runs after HideSide has hidden the side. A palette choice goes through
 * ApplySelection to Apply, which calls LayoutSide for one or both sides. ReadSide goes the other
 * way and takes values from visible controls, so what a form shows also decides what is stored.
 * The combos are read as indexes into the layout's own tables, so the layout that reads them must
 * be the one that filled them. On a change of edition, MapSymbols translates the symbol numbers.
 */
#include "weld_dlglayout.h"

#include <algorithm>
#include <vector>

namespace {

// Control ids of the fields, lower side then upper side.
const int kFieldIds[kWeldSideFieldCount][2] = {
    {20104, 20143}, {20103, 20142}, {20102, 20141}, {20101, 20140}, {20091, 20130}, {20089, 20128},
    {20090, 20129}, {20088, 20127}, {20087, 20126}, {20171, 20170}, {20084, 20123}, {20083, 20122},
    {20086, 20125}, {20085, 20124}, {20082, 20121}, {20093, 20132}, {20092, 20131}, {20096, 20135},
    {20095, 20134}, {20099, 20138}, {20098, 20137}, {20094, 20133}, {20097, 20136}, {20167, 20166},
    {20100, 20139}, {20105, 20149}, {20178, 20177}, {20108, 20146}, {20107, 20145}, {20110, 20148},
    {20109, 20147}, {20106, 20144}, {20112, 20151}, {20111, 20150}, {20115, 20154}, {20114, 20153},
    {20118, 20157}, {20117, 20156}, {20113, 20152}, {20116, 20155}, {20169, 20168},
};

// The position in a contour list is both the combo index and the image index in the edition's
// bitmap, so a new entry needs its picture at the same place. Index 0 means no contour, and
// ShowForm relies on that.
const TCHAR* const kContourJis[] = {L"なし", L"平ら", L"凸", L"凹"};
const TCHAR* const kContour2010[] = {L"なし", L"平ら", L"凸", L"凹", L"止端"};
const TCHAR* const kContourISO[] = {L"なし", L"平ら", L"凸", L"凹", L"止端", L"同一"};
// Index 0 is the empty finish, which the Select and Fill methods fall back to. The two finish
// lists differ at index 4, F or P.
const TCHAR* const kFinishF[] = {L"", L"C", L"G", L"M", L"F"};
const TCHAR* const kFinishP[] = {L"", L"C", L"G", L"M", L"P"};

// The blanks in these texts put the brackets, the x and the degree sign in their place within the
// control. Trimming or reformatting them moves the visible characters.
const TCHAR kPairParen[] = L"(              x              )";
const TCHAR kWeldDepthParen[] = L"                   (           )";
const TCHAR kLegParen2010[] = L"                x";
const TCHAR kScarfParen[] = L"                               °";
const TCHAR kPitchParenISO[] = L"     (";

// Skips a null pointer or a control without a window, so a side with some controls absent can
// still be laid out.
void Show(CWnd* w, bool show) {
  if (w && w->m_hWnd) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void SetText(CWnd* w, const TCHAR* text) {
  if (w && w->m_hWnd) w->SetWindowText(text);
}

// Tests the text whether or not the control is visible, unlike Tvx_GetVisibleText. A text of
// blanks counts as text here.
bool HasText(CWnd* w) {
  if (!w || !w->m_hWnd) return false;
  CString text;
  w->GetWindowText(text);
  return !text.IsEmpty();
}

}  // namespace

// ---- Forms ------------------------------------------------------------------------------------------

enum WeldStepOp { kLabelled, kAngle, kText, kShow, kParenIfDepth, kContour, kContourOnly, kFinish, kFilletAdd };

// One action of a form. The kAngle, kContour, kContourOnly, kFinish and kFilletAdd steps work on
// fixed controls, so their field entry is not looked at; text is null where the step sets no
// caption.
struct WeldStep {
  WeldStepOp op;
  WeldSideField field;  // the edit (kLabelled) or the control
  const TCHAR* text;
};

// Lists what a symbol shows and says nothing of what it hides, because LayoutSide hides the whole
// side first.
struct WeldForm {
  std::vector<WeldStep> steps;
};

namespace {

// This builder and the ones like it below name the edit only; ShowForm finds the matching label
// through LabelOf.
WeldStep Size(const TCHAR* t) {
  return {kLabelled, kSizeEdit, t};
}
WeldStep Depth(const TCHAR* t) {
  return {kLabelled, kDepthEdit, t};
}
WeldStep Gap(const TCHAR* t) {
  return {kLabelled, kGapEdit, t};
}
WeldStep Length(const TCHAR* t) {
  return {kLabelled, kLengthEdit, t};
}
WeldStep Count(const TCHAR* t) {
  return {kLabelled, kCountEdit, t};
}
WeldStep Pitch(const TCHAR* t = L"ピッチ") {
  return {kLabelled, kPitchEdit, t};
}
// Has its own step kind because the angle needs a third control, the degree mark, beside its edit
// and label.
WeldStep Angle(const TCHAR* t = L"開先角度") {
  return {kAngle, kAngleEdit, t};
}
WeldStep Txt(WeldSideField f, const TCHAR* t) {
  return {kText, f, t};
}
// With kContourStep the finish combo appears once a contour is selected. With kContourOnlyStep
// ShowForm leaves it hidden, and a hidden finish is read as empty.
const WeldStep kContourStep = {kContour, kContourCombo, nullptr};
const WeldStep kContourOnlyStep = {kContourOnly, kContourCombo, nullptr};
const WeldStep kFilletStep = {kFilletAdd, kFilletAddSwitch, nullptr};
const WeldStep kPartial = {kShow, kPartialCheck, nullptr};

// Takes the form by value, so the base form stays as it was and can be extended again.
WeldForm Plus(WeldForm form, std::initializer_list<WeldStep> more) {
  form.steps.insert(form.steps.end(), more);
  return form;
}

// JIS 1981, 1987 and 2000.
const WeldForm J1 = {{Size(L"高さ"), Gap(L"ギャップ"), Length(L"　長さ"), Count(L"数"), Pitch(), Txt(kOpenParen, L"("),
                      Txt(kPitchParen, L")-"), kContourStep}};
// Built from J1 at start-up. Objects of one source file are initialized in the order they are
// defined, so a base form must stand above the forms and row lists made from it.
const WeldForm J2 = Plus(J1, {kFilletStep});
const WeldForm J3 = {{Gap(L"ギャップ"), Length(L"　長さ"), Count(L"数"), Pitch(), Txt(kOpenParen, L"("),
                      Txt(kPitchParen, L")-"), kContourStep, kFilletStep}};
const WeldForm J4 = {{Size(L"深さ"), kPartial, Gap(L"ギャップ"), Angle(), Length(L"　長さ"), Count(L"数"), Pitch(),
                      Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
const WeldForm J5 = Plus(J4, {kFilletStep});
// The pair bracket depends on the depth edit: with a smaller leg length of, say, 6 entered the
// bracket shows, and with an empty edit the size stands alone.
const WeldForm J6 = {{Depth(L"小さい脚長"), {kParenIfDepth, kSizeParen, kPairParen}, Size(L"サイズ"), Length(L"　長さ"),
                      Count(L"数"), Pitch(), Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
const WeldForm J7 = {{Depth(L"　直径"), Txt(kSizeParen, kPairParen), Size(L"深さ"), Angle(), Count(L"数"), Pitch(),
                      Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
const WeldForm J8 = {{Depth(L"　直径"), Txt(kSizeParen, kPairParen), Size(L"深さ"), Angle(), Length(L"　長さ"),
                      Count(L"数"), Pitch(), Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
// Captions and storage differ here: the edit labelled "長さ" is the count edit. A length of 50 typed
// there is stored by ReadSide in LOT, while the width goes to LENGTH.
const WeldForm J9 = {{Size(L"サイズ"), Gap(L"ルート間隔"), Length(L"　幅"), Count(L"長さ"), Pitch(),
                      Txt(kOpenParen, L"x"), Txt(kPitchParen, L"-"), kContourStep}};
const WeldForm J10 = {{Size(L"サイズ"), Length(L"　幅"), Count(L"長さ"), Txt(kOpenParen, L"x"), kContourStep}};
const WeldForm J11 = {
    {Size(L"サイズ"), Count(L"数"), Pitch(), Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
const WeldForm J12 = {{Size(L"サイズ"), Length(L"　長さ"), Count(L"数"), Pitch(), Txt(kOpenParen, L"("),
                       Txt(kPitchParen, L")-"), kContourStep}};

// JIS 2010.
const WeldForm T1 = {{Size(L"溶接深さ"), Txt(kSizeParen, kWeldDepthParen), Gap(L"ルート間隔"), kContourStep, kFilletStep}};
const WeldForm T2 = {{Depth(L"開先深さ"), Size(L"溶接深さ"), Txt(kSizeParen, kWeldDepthParen), Gap(L"ルート間隔"), Angle(),
                      kContourStep}};
const WeldForm T3 = Plus(T2, {kFilletStep});
const WeldForm T4 = {{kContourStep}};
const WeldForm T5 = {{kContourStep, kFilletStep}};
// Shows the finish combo directly, since this form has no contour whose selection could bring it
// up.
const WeldForm T6 = {{Size(L"溶着量"), {kFinish, kFinishCombo, nullptr}}};
const WeldForm T7 = {{Depth(L"小さい脚長"), {kParenIfDepth, kSizeParen, kLegParen2010}, Size(L"サイズ"),
                      Length(L"　長さ"), Count(L"数"), Pitch(), Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"),
                      kContourStep}};
const WeldForm T8 = {{Depth(L"　穴径"), Txt(kSizeParen, kLegParen2010), Size(L"深さ"), Angle(), Count(L"数"), Pitch(),
                      Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
const WeldForm T9 = {{Depth(L"　溶接幅"), Txt(kSizeParen, kLegParen2010), Size(L"深さ"), Angle(), Length(L"　長さ"),
                      Count(L"数"), Pitch(), Txt(kOpenParen, L"("), Txt(kPitchParen, L")-"), kContourStep}};
const WeldForm T10 = {{Size(L"肉盛厚さ"), Length(L"　幅"), Count(L"長さ"), Txt(kOpenParen, L"x"), kContourStep}};
const WeldForm T11 = {{Size(L"溶接幅"), Gap(L"すき間"), kContourStep}};
const WeldForm T12 = {{Size(L"ｽｶｰﾌ角"), Txt(kSizeParen, kScarfParen), Gap(L"すき間"), kContourStep}};
// The gap edit holds the number in one row here. The kShow step makes the gap bracket visible with
// whatever text it already has.
const WeldForm T13 = {{Size(L"ｽﾀｯﾄﾞ径"), Gap(L"一列の個数"), {kShow, kGapParen, nullptr}, Pitch()}};
const WeldForm T14 = {{Size(L"ﾅｹﾞｯﾄ径"), Count(L"数"), Pitch(), Txt(kOpenParen, L"("), Txt(kPitchParen, L")-")}};
const WeldForm T15 = {{Size(L"ﾅｹﾞｯﾄ幅")}};
const WeldForm T16 = {{Gap(L"すき間"), Length(L"接合長さ")}};

// ISO 2553: the edit stored as LENGTH is labelled "　数", the one stored as LOT "長さ".
const std::initializer_list<WeldStep> kIsoFromLength = {Length(L"　数"), Count(L"長さ"), Pitch(),
                                                        Txt(kOpenParen, L"x"), Txt(kPitchParen, kPitchParenISO),
                                                        Txt(kCloseParen, L")")};
// Joins the head, the shared ISO run and the tail. I2, for example, becomes size, the six shared
// steps, contour and fillet switch, nine steps in all.
WeldForm IsoForm(std::initializer_list<WeldStep> head, std::initializer_list<WeldStep> tail) {
  WeldForm form = {head};
  form.steps.insert(form.steps.end(), kIsoFromLength);
  form.steps.insert(form.steps.end(), tail);
  return form;
}
const WeldForm I1 = IsoForm({Size(L"サイズ")}, {kContourOnlyStep});
const WeldForm I2 = IsoForm({Size(L"深さ")}, {kContourOnlyStep, kFilletStep});
const WeldForm I3 = IsoForm({Size(L"サイズ")}, {kContourOnlyStep, kFilletStep});
const WeldForm I4 = {{kContourOnlyStep}};
// Written out rather than built by IsoForm because it has no length of its own: the count edit and
// the "x" before it are left out.
const WeldForm I5 = {{Size(L"直径"), Length(L"　数"), Pitch(), Txt(kPitchParen, kPitchParenISO), Txt(kCloseParen, L")"),
                      kContourOnlyStep}};
const WeldForm I6 = IsoForm({Size(L"直径")}, {kContourOnlyStep});
const WeldForm I7 = {{Size(L"サイズ"), Length(L"　数"), Pitch(), Txt(kPitchParen, kPitchParenISO),
                      Txt(kCloseParen, L")"), kContourOnlyStep}};
// The one ISO form that uses kContourStep, so a finish can be given with its contour.
const WeldForm I8 = IsoForm({Depth(L"　深さ"), Size(L"サイズ")}, {kContourStep});
const WeldForm I9 = {{Size(L"サイズ"), Length(L"　数"), Count(L"長さ"), Txt(kOpenParen, L"x"), kContourOnlyStep}};

// Ties a symbol number to a form. Several numbers may point to the same form, so a change to one
// form changes the fields of all of them.
struct FormRow {
  int number;
  const WeldForm* form;
};

// The first matching row wins, so a row appended for a number already in the list has no effect.
// Returns null for a number without a form.
const WeldForm* FindForm(const std::vector<FormRow>& rows, int number) {
  for (const FormRow& row : rows)
    if (row.number == number) return row.form;
  return nullptr;
}

const std::vector<FormRow> kJis1987Forms = {
    {437, &J1}, {439, &J2}, {456, &J3}, {520, &J4}, {516, &J4}, {444, &J4}, {472, &J5}, {459, &J5},
    {442, &J5}, {502, &J6}, {510, &J6}, {513, &J6}, {470, &J7}, {488, &J8}, {434, &J9}, {465, &J10},
    {490, &J11}, {481, &J12},
};
std::vector<FormRow> With(std::vector<FormRow> rows, std::initializer_list<FormRow> more) {
  rows.insert(rows.end(), more);
  return rows;
}
// Adds rows to the 1987 list. Here 431 shares J11 with 490, and 430 shares J12 with 481.
const std::vector<FormRow> kJis1981Forms = With(kJis1987Forms, {{431, &J11}, {430, &J12}});
// 491 gets the same form as 490, and 482 the same as 481, so either number of a pair shows the
// same fields.
const std::vector<FormRow> kJis2000Forms = With(kJis1987Forms, {{491, &J11}, {482, &J12}});
const std::vector<FormRow> k2010Forms = {
    {456, &T1}, {520, &T2}, {516, &T2}, {472, &T3}, {459, &T3}, {444, &T4}, {518, &T4}, {432, &T4},
    {442, &T5}, {436, &T6}, {502, &T7}, {510, &T7}, {513, &T7}, {470, &T8}, {488, &T9}, {465, &T10},
    {462, &T11}, {479, &T12}, {501, &T13}, {490, &T14}, {491, &T14}, {481, &T15}, {482, &T15}, {505, &T16},
    {434, &J9},
};
const std::vector<FormRow> kISOForms = {
    {437, &I1}, {521, &I1}, {459, &I1}, {516, &I1}, {465, &I1}, {499, &I1}, {497, &I1}, {436, &I1},
    {479, &I1}, {448, &I1}, {505, &I1}, {481, &I1}, {486, &I1}, {456, &I2}, {520, &I3}, {472, &I3},
    {473, &I3}, {468, &I4}, {477, &I4}, {470, &I5}, {488, &I6}, {490, &I7}, {495, &I7}, {502, &I8},
    {510, &I8}, {434, &I9},
};

// Meant for the edits used in kLabelled steps, which are the six cases listed. Give a new labelled
// edit its own case, or its caption lands on the angle label.
WeldSideField LabelOf(WeldSideField edit) {
  switch (edit) {
    case kDepthEdit:
      return kDepthLabel;
    case kSizeEdit:
      return kSizeLabel;
    case kGapEdit:
      return kGapLabel;
    case kLengthEdit:
      return kLengthLabel;
    case kCountEdit:
      return kCountLabel;
    case kPitchEdit:
      return kPitchLabel;
    default:
      return kAngleLabel;
  }
}

const WeldSymbolEntry* TableRows(int edition) {
  return Weld_EditionTable(edition)->rows;
}
int TableCount(int edition) {
  return Weld_EditionTable(edition)->count;
}

}  // namespace

// The field value is the row index, so kFieldIds must keep the order of WeldSideField. Any nonzero
// side means upper: the field with value 0 gives 20143 for side 1 and 20104 for side 0.
int Weld_FieldId(WeldSideField field, int side) {
  return kFieldIds[field][side ? 1 : 0];
}

// A hidden control yields an empty text, which keeps leftovers of an earlier symbol out of the
// result. IsWindowVisible also looks at the parent windows, so a field of a hidden dialog reads as
// empty too.
CString Tvx_GetVisibleText(CWnd* window) {
  CString text;
  if (window && window->m_hWnd && window->IsWindowVisible()) window->GetWindowText(text);
  return text;
}

// ---- CWeldGUICtrl --------------------------------------------------------------------------------------

CWeldGUICtrl::CWeldGUICtrl(int code, CWeldSideHost* owner, UINT contourBitmap, const TCHAR* const* contours,
                           int contourCount, const TCHAR* const* finishes)
    : m_nCode(code), m_pOwner(owner), m_contours(contours), m_nContours(contourCount), m_finishes(finishes) {
  Weld_RegisterResources();
  // Resource lookups go to this module until the constructor ends, when the override's destructor
  // restores the former one. It has to be in place before the bitmap is loaded.
  CAcModuleResourceOverride resources(GetModuleHandleW(L"TvxFunc5.arx"));
  // Cuts the bitmap into images 24 pixels wide and treats white as transparent.
  m_images.Create(contourBitmap, 24, 1, RGB(255, 255, 255));
}

CWeldGUICtrl::~CWeldGUICtrl() {
  m_images.DeleteImageList();
}

// A null table counts as empty, so the answer is then false.
bool CWeldGUICtrl::IsInTable(int number) const {
  const WeldSymbolEntry* table = GetSymbolTable();
  for (int i = 0; table && i < GetSymbolCount(); ++i)
    if (table[i].number == number) return true;
  return false;
}

// Hides controls without clearing them, so typed text survives a change of symbol and is back when
// a later form shows the same edit. The symbol button itself stays visible.
void CWeldGUICtrl::HideSide(CWeldSideControls& c) {
  for (CWnd* w : c.field) Show(w, false);
  Show(c.StaggerMark, false);
  Show(c.IdLineToggle, false);
}

// The base class answers with the 1981 rows; the 1987, 2000, 2010 and ISO layouts replace this
// with their own lists.
const WeldForm* CWeldGUICtrl::FormOf(int number) const {
  return FindForm(kJis1981Forms, number);
}

// Apart from the kParenIfDepth bracket this only turns controls on. Called without HideSide before
// it, it would leave fields of the previous symbol on screen.
void CWeldGUICtrl::ShowForm(CWeldSideControls& c, const WeldForm& form) {
  for (const WeldStep& step : form.steps) {
    switch (step.op) {
      case kLabelled:
        Show(c.field[step.field], true);
        Show(c.field[LabelOf(step.field)], true);
        SetText(c.field[LabelOf(step.field)], step.text);
        break;
      case kAngle:
        Show(c.field[kAngleEdit], true);
        Show(c.field[kAngleLabel], true);
        SetText(c.field[kAngleLabel], step.text);
        Show(c.field[kDegreeMark], true);
        SetText(c.field[kDegreeMark], L"°");
        break;
      case kText:
        Show(c.field[step.field], true);
        SetText(c.field[step.field], step.text);
        break;
      case kShow:
        Show(c.field[step.field], true);
        break;
      case kParenIfDepth:
        // The text is set even when the bracket stays hidden, so the control does not keep another
        // symbol's bracket.
        SetText(c.field[step.field], step.text);
        Show(c.field[step.field], HasText(c.field[kDepthEdit]));
        break;
      case kContour:
      case kContourOnly:
        Show(c.field[kContourCombo], true);
        Show(c.field[kContourLabel], true);
        // Selection 0 is "no contour" and -1 is no selection; both leave the finish hidden.
        // Selection 1, "平ら", brings it up.
        if (step.op == kContour && c.ContourCombo && c.ContourCombo->GetCurSel() > 0) {
          Show(c.field[kFinishCombo], true);
          Show(c.field[kFinishLabel], true);
        }
        break;
      case kFinish:
        Show(c.field[kFinishCombo], true);
        Show(c.field[kFinishLabel], true);
        break;
      case kFilletAdd:
        Show(c.field[kFilletAddSwitch], true);
        Show(c.field[kFilletAddLabel], true);
        break;
    }
  }
}

// Lays out one side from scratch for a symbol number. The symbol goes into the button first,
// because the entry read back from the button decides on the identification line toggle and the
// button's position.
void CWeldGUICtrl::LayoutSide(int number, int side) {
  if (!m_pOwner) return;
  CWeldSideControls c = m_pOwner->GetSideControls(side);
  if (!c.SymbolButton) return;
  c.SymbolButton->SelectSymbol(number);
  WeldSymbolEntry entry = c.SymbolButton->GetEntry();
  HideSide(c);
  // The button stands at HomeRect when the toggle is shown and at ShiftedRect when it is not.
  if (entry.hasIdLine) {
    Show(c.IdLineToggle, true);
    c.SymbolButton->MoveWindow(&c.HomeRect, TRUE);
  } else {
    Show(c.IdLineToggle, false);
    c.SymbolButton->MoveWindow(&c.ShiftedRect, TRUE);
  }
  // Every new layout switches the added fillet off, and ReadSide then stores its fields as empty.
  // Code that restores a stored added fillet must set the switch after this call.
  if (c.FilletAddSwitch) c.FilletAddSwitch->SetState(0);
  SetAddLabels(c);
  // A number without a form leaves the side with its symbol button and, if the entry has one, the
  // toggle.
  if (const WeldForm* form = FormOf(number)) ShowForm(c, *form);
}

// Sets captions only and shows nothing. The closing bracket is not touched here; the ISO layout
// sets it in its own version.
void CWeldGUICtrl::SetAddLabels(CWeldSideControls& c) {
  SetText(c.field[kAddDepthLabel], L"小さい脚長");
  SetText(c.field[kAddSizeLabel], L"サイズ");
  SetText(c.field[kAddSizeParen], kPairParen);
  SetText(c.field[kAddLengthLabel], L"長さ");
  SetText(c.field[kAddCountLabel], L"数");
  SetText(c.field[kAddPitchLabel], L"ピッチ");
  SetText(c.field[kAddOpenParen], L"(");
  SetText(c.field[kAddPitchParen], L")-");
}

// Does nothing in the base class; the edition classes pass their own rules to Apply.
void CWeldGUICtrl::ApplySelection(const WeldSymbolEntry&, int, int, int) {}

// Keeps a number that this edition's table holds and turns any other into kWeldNone. The edition
// classes renumber first and then call this, so that a known counterpart is not lost.
void CWeldGUICtrl::MapSymbols(const CWeldGUICtrl*, int upper, int lower, int& outUpper, int& outLower) {
  outUpper = IsInTable(upper) ? upper : kWeldNone;
  outLower = IsInTable(lower) ? lower : kWeldNone;
}

// Copies the side's visible state into the record. Fields the current form does not show are
// overwritten with empty text or 0, while the symbol keeps its old value if there is no symbol
// button.
void CWeldGUICtrl::ReadSide(CWeldSideInfo* r, int side) {
  if (!r || !m_pOwner) return;
  CWeldSideControls c = m_pOwner->GetSideControls(side);
  if (c.SymbolButton) r->symbol = c.SymbolButton->GetSymbol();
  r->DEEPORLEGLEN = Tvx_GetVisibleText(c.field[kDepthEdit]);
  r->SIZE = Tvx_GetVisibleText(c.field[kSizeEdit]);
  r->GAP = Tvx_GetVisibleText(c.field[kGapEdit]);
  r->ANG = Tvx_GetVisibleText(c.field[kAngleEdit]);
  r->LENGTH = Tvx_GetVisibleText(c.field[kLengthEdit]);
  // LOT takes the count edit whatever its caption says; several forms label that edit as a length.
  r->LOT = Tvx_GetVisibleText(c.field[kCountEdit]);
  r->PITCH = Tvx_GetVisibleText(c.field[kPitchEdit]);
  r->PORTION =
      c.PartialCheck && c.PartialCheck->m_hWnd && c.PartialCheck->IsWindowVisible() && c.PartialCheck->GetCheck() == 1
          ? 1
          : 0;
  // Goes through the contour table, not the combo's text, because entry 0 is displayed as blanks
  // but stored as "なし". A hidden combo gives an empty string instead.
  r->SURFACED = c.ContourCombo && c.ContourCombo->m_hWnd && c.ContourCombo->IsWindowVisible()
                    ? ReadContour(c.ContourCombo)
                    : CString();
  r->FINISHED = c.FinishCombo && c.FinishCombo->m_hWnd && c.FinishCombo->IsWindowVisible() ? ReadFinish(c.FinishCombo)
                                                                                          : CString();
  r->ISOSUBLINE =
      c.IdLineToggle && c.IdLineToggle->m_hWnd && c.IdLineToggle->IsWindowVisible() && c.IdLineToggle->GetCheck() == 1
          ? 1
          : 0;
  // The added fillet counts when its switch is both visible and on. Otherwise all five added
  // values are stored empty, even if their edits still hold text.
  bool added = c.FilletAddSwitch && c.FilletAddSwitch->m_hWnd && c.FilletAddSwitch->IsWindowVisible() &&
               c.FilletAddSwitch->GetState() == 1;
  r->SUMINIKUADD = added ? 1 : 0;
  r->ADDDEEPORLEGLEN = added ? Tvx_GetVisibleText(c.field[kAddDepthEdit]) : CString();
  r->ADDSIZE = added ? Tvx_GetVisibleText(c.field[kAddSizeEdit]) : CString();
  r->ADDLENGTH = added ? Tvx_GetVisibleText(c.field[kAddLengthEdit]) : CString();
  r->ADDLOT = added ? Tvx_GetVisibleText(c.field[kAddCountEdit]) : CString();
  r->ADDPITCH = added ? Tvx_GetVisibleText(c.field[kAddPitchEdit]) : CString();
}

// Refilling drops the earlier choice and selects entry 0, so a stored finish must be selected
// again afterwards.
void CWeldGUICtrl::FillFinishCombos(CComboBox* upper, CComboBox* lower) {
  for (CComboBox* combo : {upper, lower}) {
    if (!combo || !combo->m_hWnd) continue;
    combo->ResetContent();
    for (int i = 0; i < m_nFinishes; ++i) combo->AddString(m_finishes[i]);
    combo->SetCurSel(0);
  }
}

void CWeldGUICtrl::FillContourCombos(CComboBoxEx* upper, CComboBoxEx* lower) {
  for (CComboBoxEx* combo : {upper, lower}) {
    if (!combo || !combo->m_hWnd) continue;
    combo->ResetContent();
    // The combo uses this list without owning it. The layout must therefore outlive that use, or
    // another layout must refill the combo first.
    combo->SetImageList(&m_images);
    for (int i = 0; i < m_nContours; ++i) {
      // Displays "no contour" as two full-width blanks. The table keeps the name, and reading and
      // selecting work on the table.
      CString text = CString(m_contours[i]) == L"なし" ? CString(L"　　") : CString(m_contours[i]);
      COMBOBOXEXITEMW item = {};
      item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
      item.iItem = i;
      item.pszText = const_cast<LPWSTR>(text.GetString());
      item.iImage = item.iSelectedImage = i;
      combo->InsertItem(&item);
    }
    combo->SetCurSel(0);
  }
}

void CWeldGUICtrl::LoadSymbolButtons(CWeldSymButton* upper, CWeldSymButton* lower) {
  if (upper) upper->LoadTable(GetSymbolTable(), GetSymbolCount(), true, kWeldNone);
  if (lower) lower->LoadTable(GetSymbolTable(), GetSymbolCount(), false, kWeldNone);
}

// Turns the selected index into a finish code; no window or no selection gives an empty string.
// Index 4 is P in the 2010 layout and F in the others, so reading through another layout would
// change the meaning.
CString CWeldGUICtrl::ReadFinish(CComboBox* combo) const {
  int i = combo && combo->m_hWnd ? combo->GetCurSel() : -1;
  return i >= 0 && i < m_nFinishes ? CString(m_finishes[i]) : CString();
}

// Returns "なし" for entry 0 and an empty string when nothing is selected, so the two cases stay
// distinct.
CString CWeldGUICtrl::ReadContour(CComboBoxEx* combo) const {
  int i = combo && combo->m_hWnd ? combo->GetCurSel() : -1;
  return i >= 0 && i < m_nContours ? CString(m_contours[i]) : CString();
}

void CWeldGUICtrl::ReadFinish(CComboBox* upper, CComboBox* lower, CString& outUpper, CString& outLower) const {
  outUpper = ReadFinish(upper);
  outLower = ReadFinish(lower);
}

void CWeldGUICtrl::ReadContour(CComboBoxEx* upper, CComboBoxEx* lower, CString& outUpper, CString& outLower) const {
  outUpper = ReadContour(upper);
  outLower = ReadContour(lower);
}

// Matches without regard to case, so "g" selects index 2. A null or unknown code selects entry 0:
// P has no match in a list that ends in F, and the finish becomes empty.
void CWeldGUICtrl::SelectFinish(CComboBox* combo, const TCHAR* code) {
  if (!combo || !combo->m_hWnd) return;
  int found = 0;
  for (int i = 0; i < m_nFinishes; ++i)
    if (code && CString(m_finishes[i]).CompareNoCase(code) == 0) {
      found = i;
      break;
    }
  combo->SetCurSel(found);
}

// Compares with the table's names. "止端" is index 4 in the 2010 and ISO lists; in the four-entry
// JIS list it is not found and entry 0 is selected.
void CWeldGUICtrl::SelectContour(CComboBoxEx* combo, const TCHAR* name) {
  if (!combo || !combo->m_hWnd) return;
  int found = 0;
  for (int i = 0; i < m_nContours; ++i)
    if (name && CString(m_contours[i]).CompareNoCase(name) == 0) {
      found = i;
      break;
    }
  combo->SetCurSel(found);
}

// ---- Palette choices, per edition -------------------------------------------------------------------

namespace {

// The rules of a palette choice: a combination sets both sides; a single symbol replaces the
// clicked side's, first making a staggered opposite a plain fillet or clearing an opposite that a
// symbol spanning both sides filled.
void Apply(CWeldGUICtrl& layout, const WeldSymbolEntry& entry, int e, int f, int g,
           std::initializer_list<int> spanning, bool keepOppositeForNone, bool arcRule) {
  // e is the clicked side and h the opposite one; f and g are the symbols they hold at the moment.
  int h = e ? 0 : 1;
  if (entry.isCombination) {
    // A side that already has the right symbol is left alone, since laying it out again would
    // reset its fillet switch.
    if (entry.ownSide != f) layout.LayoutSide(entry.ownSide, e);
    if (entry.oppositeSide != g) layout.LayoutSide(entry.oppositeSide, h);
    return;
  }
  int a = entry.number;
  // Choosing the symbol already in place changes nothing on either side.
  if (a == f) return;
  // Looks at the symbol being replaced. With 490 in the list and f equal to 490, choosing a fillet
  // clears the opposite side and then sets the fillet. With keepOppositeForNone, choosing
  // kWeldNone leaves the opposite side as it is.
  bool spans = std::find(spanning.begin(), spanning.end(), f) != spanning.end();
  if (f == kWeldStaggered || f == kWeldEqualStaggered)
    layout.LayoutSide(kWeldFillet, h);
  else if (spans && !(keepOppositeForNone && a == kWeldNone))
    layout.LayoutSide(kWeldNone, h);
  else if (!spans && arcRule && (g == kWeldArcSpot || g == kWeldArcSeam) && a != kWeldNone)
    layout.LayoutSide(kWeldNone, h);
  layout.LayoutSide(a, e);
}

void Renumber(int& n, int from, int to) {
  if (n == from) n = to;
}

}  // namespace

// The first argument is the edition code that MapSymbols of other layouts compares through
// EditionCode: 3 is JIS 2000, 4 is ISO and 5 is JIS 2010. The contour count must equal the length
// of the list passed with it.
CWeldGUI1981Ctrl::CWeldGUI1981Ctrl(CWeldSideHost* owner) : CWeldGUICtrl(1, owner, 558, kContourJis, 4, kFinishF) {}
CWeldGUI1981Ctrl::~CWeldGUI1981Ctrl() = default;
const WeldSymbolEntry* CWeldGUI1981Ctrl::GetSymbolTable() const {
  return TableRows(kWeldZ1981);
}
int CWeldGUI1981Ctrl::GetSymbolCount() const {
  return TableCount(kWeldZ1981);
}
// The one edition with arcRule on: choosing a symbol other than kWeldNone also clears an arc spot
// or arc seam on the opposite side.
void CWeldGUI1981Ctrl::ApplySelection(const WeldSymbolEntry& entry, int side, int f, int g) {
  Apply(*this, entry, side, f, g, {490, 481}, false, true);
}
// This edition's forms know 490 and 481 but not 491 and 482, so those are translated whatever the
// previous edition was. An incoming 491 becomes 490 before the table check.
void CWeldGUI1981Ctrl::MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) {
  // The loop changes the by-value parameters, so the caller's numbers stay as they were and the
  // base call sees the new ones.
  for (int* n : {&upper, &lower}) {
    Renumber(*n, 491, 490);
    Renumber(*n, 482, 481);
  }
  CWeldGUICtrl::MapSymbols(previous, upper, lower, outUpper, outLower);
}

CWeldGUI1987Ctrl::CWeldGUI1987Ctrl(CWeldSideHost* owner) : CWeldGUICtrl(2, owner, 558, kContourJis, 4, kFinishF) {}
CWeldGUI1987Ctrl::~CWeldGUI1987Ctrl() = default;
const WeldSymbolEntry* CWeldGUI1987Ctrl::GetSymbolTable() const {
  return TableRows(kWeldZ1987);
}
int CWeldGUI1987Ctrl::GetSymbolCount() const {
  return TableCount(kWeldZ1987);
}
const WeldForm* CWeldGUI1987Ctrl::FormOf(int number) const {
  return FindForm(kJis1987Forms, number);
}
// Uses the same spanning symbols as 1981 but without arcRule, so an arc spot or seam on the
// opposite side stays.
void CWeldGUI1987Ctrl::ApplySelection(const WeldSymbolEntry& entry, int side, int f, int g) {
  Apply(*this, entry, side, f, g, {490, 481}, false, false);
}
void CWeldGUI1987Ctrl::MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) {
  for (int* n : {&upper, &lower}) {
    Renumber(*n, 491, 490);
    Renumber(*n, 482, 481);
  }
  CWeldGUICtrl::MapSymbols(previous, upper, lower, outUpper, outLower);
}

CWeldGUI2000Ctrl::CWeldGUI2000Ctrl(CWeldSideHost* owner) : CWeldGUICtrl(3, owner, 558, kContourJis, 4, kFinishF) {}
CWeldGUI2000Ctrl::~CWeldGUI2000Ctrl() = default;
const WeldSymbolEntry* CWeldGUI2000Ctrl::GetSymbolTable() const {
  return TableRows(kWeldZ2000);
}
int CWeldGUI2000Ctrl::GetSymbolCount() const {
  return TableCount(kWeldZ2000);
}
const WeldForm* CWeldGUI2000Ctrl::FormOf(int number) const {
  return FindForm(kJis2000Forms, number);
}
void CWeldGUI2000Ctrl::ApplySelection(const WeldSymbolEntry& entry, int side, int f, int g) {
  Apply(*this, entry, side, f, g, {490, 491, 481, 482}, false, false);
}
void CWeldGUI2000Ctrl::MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) {
  // Translates only when coming from ISO, code 4. Numbers from other editions, or with no previous
  // layout, go to the table check unchanged, as this edition has forms for both numbers of each
  // pair.
  if (previous && previous->EditionCode() == 4)
    for (int* n : {&upper, &lower}) {
      Renumber(*n, 490, 491);
      Renumber(*n, 481, 482);
    }
  CWeldGUICtrl::MapSymbols(previous, upper, lower, outUpper, outLower);
}

CWeldGUIISO2000Ctrl::CWeldGUIISO2000Ctrl(CWeldSideHost* owner)
    : CWeldGUICtrl(4, owner, 560, kContourISO, 6, kFinishF) {}
CWeldGUIISO2000Ctrl::~CWeldGUIISO2000Ctrl() = default;
const WeldSymbolEntry* CWeldGUIISO2000Ctrl::GetSymbolTable() const {
  return TableRows(kWeldISO2553);
}
int CWeldGUIISO2000Ctrl::GetSymbolCount() const {
  return TableCount(kWeldISO2553);
}
const WeldForm* CWeldGUIISO2000Ctrl::FormOf(int number) const {
  return FindForm(kISOForms, number);
}
// The stagger mark has to be shown after the base call, because HideSide inside it hides the mark.
void CWeldGUIISO2000Ctrl::LayoutSide(int number, int side) {
  CWeldGUICtrl::LayoutSide(number, side);
  if (number == kWeldStaggered && m_pOwner) Show(m_pOwner->GetSideControls(side).StaggerMark, true);
}
// Adds 505 to the spanning symbols and sets keepOppositeForNone, so emptying one side leaves the
// other side's symbol in place.
void CWeldGUIISO2000Ctrl::ApplySelection(const WeldSymbolEntry& entry, int side, int f, int g) {
  Apply(*this, entry, side, f, g, {490, 491, 481, 482, 505}, true, false);
}
// From JIS 2000 or 2010, 491 becomes 490 and 482 becomes 481. The way back turns 490 into 491, so
// a 490 that passes through ISO returns as 491.
void CWeldGUIISO2000Ctrl::MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper,
                                     int& outLower) {
  if (previous && (previous->EditionCode() == 3 || previous->EditionCode() == 5))
    for (int* n : {&upper, &lower}) {
      Renumber(*n, 491, 490);
      Renumber(*n, 482, 481);
    }
  CWeldGUICtrl::MapSymbols(previous, upper, lower, outUpper, outLower);
}
// Replaces the base captions completely. As in kIsoFromLength, the length edit is labelled as the
// number and the count edit as the length, so ADDLENGTH holds a number here.
void CWeldGUIISO2000Ctrl::SetAddLabels(CWeldSideControls& c) {
  SetText(c.field[kAddDepthLabel], L"深さ");
  SetText(c.field[kAddSizeLabel], L"サイズ");
  SetText(c.field[kAddSizeParen], kPairParen);
  SetText(c.field[kAddLengthLabel], L"数");
  SetText(c.field[kAddCountLabel], L"長さ");
  SetText(c.field[kAddPitchLabel], L"ピッチ");
  SetText(c.field[kAddOpenParen], L"x");
  SetText(c.field[kAddPitchParen], L"(");
  SetText(c.field[kAddCloseParen], L")");
}

// Five contours with their own bitmap, and P in place of F as the last finish code.
CWeldGUI2010Ctrl::CWeldGUI2010Ctrl(CWeldSideHost* owner)
    : CWeldGUICtrl(5, owner, 559, kContour2010, 5, kFinishP) {}
CWeldGUI2010Ctrl::~CWeldGUI2010Ctrl() = default;
const WeldSymbolEntry* CWeldGUI2010Ctrl::GetSymbolTable() const {
  return TableRows(kWeldZ2010);
}
int CWeldGUI2010Ctrl::GetSymbolCount() const {
  return TableCount(kWeldZ2010);
}
const WeldForm* CWeldGUI2010Ctrl::FormOf(int number) const {
  return FindForm(k2010Forms, number);
}
void CWeldGUI2010Ctrl::ApplySelection(const WeldSymbolEntry& entry, int side, int f, int g) {
  Apply(*this, entry, side, f, g, {490, 491, 481, 482}, false, false);
}
// Follows the same rule as the 2000 layout: 490 and 481 are translated when ISO was the previous
// edition, and other numbers go straight to the table check.
void CWeldGUI2010Ctrl::MapSymbols(const CWeldGUICtrl* previous, int upper, int lower, int& outUpper, int& outLower) {
  if (previous && previous->EditionCode() == 4)
    for (int* n : {&upper, &lower}) {
      Renumber(*n, 490, 491);
      Renumber(*n, 481, 482);
    }
  CWeldGUICtrl::MapSymbols(previous, upper, lower, outUpper, outLower);
}
void CWeldGUI2010Ctrl::SetAddLabels(CWeldSideControls& c) {
  CWeldGUICtrl::SetAddLabels(c);
  // Must follow the base call, which writes the bracketed text into the same control.
  SetText(c.field[kAddSizeParen], L"               x               ");
}
