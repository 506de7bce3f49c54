// TVX_DIMCTH: one text height (paper units) for picked dimensions (DIMTXT override), texts and
// multi-line texts (the height times DIMSCALE), typed in the command dialog or taken from a
// picked dimension or text.
#include "cdrag.h"
#include "dim_cmdbase.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_entsel.h"
#include "tvx_actrn.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr const TCHAR* kHeightKey = L"TvxDimChangeTxtht";
constexpr int kHeightItem = 3;
constexpr int kReferenceTile = 1;

// kInterrupted marks a selection that the dialog broke off. Select loops again on it, while a
// cancel by the user leaves kSelecting and ends the command.
enum { kIdle = 0, kSelecting = 1, kInterrupted = 2 };

}  // namespace

class CFuncDIMCHTXTHT : public CDrag {
 public:
  CFuncDIMCHTXTHT(CDrag** current, std::uint32_t options) {
    m_strDlgKey = L"CMDDIMCTH";
    BeginJob(current, options | 0x50);
  }
  // Copies the session's height to the common setting that Run reads at the next start. An empty
  // value is not copied, so the stored height survives.
  ~CFuncDIMCHTXTHT() override {
    TCHAR text[256] = L"";
    Tvx_GetCfgCurStr(kHeightKey, text, L"");
    if (text[0]) Tvx_SetCfgCmnStr(kHeightKey, text);
  }

  int Run();
  void OnText(int item, const TCHAR* text);
  void OnTile(int tile);

  CString m_strHeight = L"2.5";
  // Set by OnTile and cleared by Select once the reference pick is done; meanwhile further presses
  // are ignored.
  int m_bRefRequest = 0;
  double m_dHeight = 2.5;
  int m_nState = kIdle;
  int m_nPromptMode = 0;
  const TCHAR* m_prompts[2] = {L"ｵﾌﾞｼﾞｪｸﾄを選択:", L"高さを参照する寸法または文字を指示:"};

 private:
  int Select(ads_name ss, int mode);
  // Zero means no usable reference. A pick that hits nothing returns 1 with `height` untouched, so
  // the caller must pass the present height in.
  int PickReference(double& height);
  void Apply(const ads_name ss, double height);
  void ShowPrompt(int mode);
  void Interrupt();
};

void CFuncDIMCHTXTHT::ShowPrompt(int mode) {
  if (mode != 0 && mode != 1) return;
  ArxCmdStep(mode == 1 ? 1 : 0);
  ArxCmdSetText(m_prompts[mode]);
}

int CFuncDIMCHTXTHT::Run() {
  TCHAR stored[256] = L"";
  Tvx_GetCfgCmnStr(kHeightKey, stored, L"");
  if (!stored[0]) {
    wcscpy(stored, L"2.5");
    Tvx_SetCfgCmnStr(kHeightKey, stored);
  }
  m_dHeight = wcstod(stored, nullptr);
  m_strHeight = stored;
  TvxDlgSetTextById(kHeightItem, m_strHeight);
  Tvx_SetCfgCurStr(kHeightKey, m_strHeight);
  // One round per selection, each with its own undo group, so one undo takes back one selection.
  // The first selection that fails ends the command.
  for (;;) {
    Tvx_UndoNextGroup();
    m_nPromptMode = 0;
    ShowPrompt(0);
    m_nState = kSelecting;
    ads_name ss = {0, 0};
    bool selected = Select(ss, 0) == RTNORM;
    if (selected) {
      Apply(ss, m_dHeight);
      acedSSFree(ss);
    }
    Tvx_UndoEnd();
    if (!selected) break;
  }
  Tvx_UndoEnd();
  TvxDlgUnload();
  return RTNORM;
}

int CFuncDIMCHTXTHT::Select(ads_name ss, int mode) {
  int rc;
  for (;;) {
    m_nState = kSelecting;
    ShowPrompt(mode);
    ArxCmdNotifyNULL(1);
    rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    ArxCmdNotifyNULL(0);
    // Leaves with a finished selection, or with a failure the dialog did not cause. A failure in
    // state kInterrupted falls through, and the selection is asked for again with the new height.
    if (rc == RTNORM || m_nState < kInterrupted) break;
    // The reference pick waits until acedSSGet has returned, as it needs the user's input itself.
    if (m_bRefRequest) {
      double height = m_dHeight;
      if (PickReference(height)) {
        m_dHeight = height;
        TCHAR text[256] = L"";
        acdbRToS(height, -1, 10, text);
        m_strHeight = text;
        TvxDlgSetTextById(kHeightItem, m_strHeight);
      }
      m_bRefRequest = 0;
    }
  }
  m_nState = kIdle;
  return rc;
}

int CFuncDIMCHTXTHT::PickReference(double& height) {
  m_nPromptMode = 1;
  ShowPrompt(1);
  ads_name entity = {0, 0};
  ads_point point = {0, 0, 0};
  DimPick picked = Dim_EntSel(m_prompts[1], entity, point);
  if (picked != DimPick::kPicked) return picked == DimPick::kMissed ? 1 : 0;
  double dimscale = Tvx_GetDimScale();
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return 0;
  CAcTrn trans;
  AcDbObject* object = nullptr;
  if (!trans.m_pTrans || trans.m_pTrans->getObject(object, id, AcDb::kForRead) != Acad::eOk) return -5001;
  if (auto* dim = AcDbDimension::cast(object)) {
    // The record carries the dimension's own overrides as well as its style, so an overridden
    // DIMTXT is the one read. It belongs to the caller and must be deleted.
    AcDbDimStyleTableRecord* data = nullptr;
    if (dim->getDimstyleData(data) != Acad::eOk || !data) return 0;
    height = data->dimtxt();
    delete data;
    return 1;
  }
  if (auto* text = AcDbText::cast(object)) {
    // Undoes the scaling of Apply: a text 250 high at DIMSCALE 100 gives 2.5 paper units.
    height = text->height() / dimscale;
    return 1;
  }
  if (auto* mtext = AcDbMText::cast(object)) {
    height = mtext->textHeight() / dimscale;
    return 1;
  }
  return 0;
}

void CFuncDIMCHTXTHT::Apply(const ads_name ss, double height) {
  double dimscale = Tvx_GetDimScale();
  CAcTrn trans;
  if (!trans.m_pTrans) return;
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbObject* object = nullptr;
    // The first entity that cannot be opened for writing ends the loop; those before it keep their
    // new height.
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        trans.m_pTrans->getObject(object, id, AcDb::kForWrite) != Acad::eOk)
      break;
    if (AcDbDimension::cast(object)) {
      ads_name one;
      // A set of one entity confines DIMOVERRIDE to this dimension. In the call, the first empty
      // string ends the list of variables and the second ends the selection.
      if (acedSSAdd(name, nullptr, one) == RTNORM) {
        acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMTXT", RTREAL, height, RTSTR, L"", RTPICKS, one, RTSTR, L"",
                     RTNONE);
        acedSSFree(one);
      }
    } else if (auto* text = AcDbText::cast(object)) {
      // Texts have no scale of their own, so the paper height is multiplied: 2.5 at DIMSCALE 100
      // is stored as 250.
      text->setHeight(dimscale * height);
    } else if (auto* mtext = AcDbMText::cast(object)) {
      mtext->setTextHeight(dimscale * height);
    }
  }
}

void CFuncDIMCHTXTHT::Interrupt() {
  if (m_nState != kSelecting) return;
  // The state must change before character 3 (Ctrl+C) is sent, since Select tells the two kinds of
  // cancel apart by it. Outside a selection nothing is sent.
  m_nState = kInterrupted;
  const TCHAR cancel[2] = {3, 0};
  Tvx_SendCommandString(cancel);
}

void CFuncDIMCHTXTHT::OnText(int item, const TCHAR* text) {
  if (item != kHeightItem) return;
  TCHAR out[256] = L"";
  double value = 0.0;
  // Text that does not evaluate leaves the height alone, and the box gets the last accepted text
  // back. Retyping the same text does not break off the selection.
  if (text && *text && Tvx_CalcExpression(text, out, 256, &value)) {
    m_dHeight = value;
    if (m_strHeight != text) {
      m_strHeight = text;
      Interrupt();
    }
  } else {
    TvxDlgSetTextById(kHeightItem, m_strHeight);
  }
  Tvx_SetCfgCurStr(kHeightKey, m_strHeight);
}

void CFuncDIMCHTXTHT::OnTile(int tile) {
  if (tile != kReferenceTile || m_bRefRequest) return;
  m_bRefRequest = 1;
  Interrupt();
}

void Cmd_DimCth() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncDIMCHTXTHT(&data->m_pCurCmd, 0x70B);
  data->m_pCurCmd = cmd;
  TvxDlgFpText(Dim_TextCallback<CFuncDIMCHTXTHT>);
  TvxDlgFpTile(Dim_TileCallback<CFuncDIMCHTXTHT>);
  cmd->Run();
  delete cmd;
  // The document data is looked up anew after the run, and the pointer to the deleted command is
  // cleared.
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
