// TVX_REFDIMSTYLE: the dimension settings of a picked dimension or leader, overrides included,
// become the drawing's current dimension settings.
#include "cdrag.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_module.h"
#include "tvx_actrn.h"
#include "tvx_dlgdriver.h"

namespace {

// Picks with acedEntSel: ERRNO 7 means the pick hit nothing.
constexpr int kErrnoNothingPicked = 7;
// Negative, so Run ends on it through the same `picked < 1` test as on 0.
constexpr int kUnreadable = -5001;

int ErrNo() {
  resbuf rb{};
  if (acedGetVar(L"ERRNO", &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

// xData() hands over a list that the caller must free, although only its presence matters here.
// Any data under L"ACAD" is enough; its contents are not looked at.
bool HasOverrides(const AcDbObject* object) {
  resbuf* xd = object->xData(L"ACAD");
  if (!xd) return false;
  acutRelRb(xd);
  return true;
}

// Fills the caller's record, which lives on the stack in Run and is not in the database. The style
// is opened for read only and closed whether or not the copy worked.
Acad::ErrorStatus CopyStyle(AcDbObjectId styleId, AcDbDimStyleTableRecord* record) {
  AcDbDimStyleTableRecord* style = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(style, styleId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  es = record->copyFrom(style);
  style->close();
  return es;
}

}  // namespace

class CFuncDIMSTLREF : public CDrag {
 public:
  CFuncDIMSTLREF(CDrag** current, std::uint32_t) { BeginJob(current, 0); }

  bool Run();

 private:
  // Answers 2 for a dimension or leader, 1 for another object or a pick that hit nothing, 0 when
  // the pick ended or the name has no id, and kUnreadable when the object cannot be fetched.
  int PickDimension(ads_name entity, ads_point point);
  static Acad::ErrorStatus StyleOfDimension(const AcDbDimension* dim, AcDbDimStyleTableRecord* record);
  static Acad::ErrorStatus StyleOfLeader(const AcDbLeader* leader, AcDbDimStyleTableRecord* record);
  void ShowMessage(int index);

  // Index into m_texts of the current message: 0 prompt, 1 settings changed, 2 not a dimension.
  int m_nMessage = 0;
  const TCHAR* m_texts[3] = {L"参照する寸法図形を指示:", L"寸法設定を変更しました.", L"指示した図形は寸法図形ではありません."};
};

void CFuncDIMSTLREF::ShowMessage(int index) {
  ArxCmdStep(index == 0 ? 0 : 1);
  ArxCmdSetText(m_texts[index]);
}

int CFuncDIMSTLREF::PickDimension(ads_name entity, ads_point point) {
  m_nMessage = 0;
  ShowMessage(0);
  CString prompt;
  prompt.Format(L"\n%s", m_texts[0]);
  int rc = acedEntSel(prompt, entity, point);
  ArxCmdSetText(L"ｺﾏﾝﾄﾞ :");
  if (rc != RTNORM) return ErrNo() == kErrnoNothingPicked ? 1 : 0;
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return 0;
  CAcTrn trans;
  AcDbObject* object = nullptr;
  if (!trans.m_pTrans || trans.m_pTrans->getObject(object, id, AcDb::kForRead) != Acad::eOk) return kUnreadable;
  return AcDbDimension::cast(object) || AcDbLeader::cast(object) ? 2 : 1;
}

Acad::ErrorStatus CFuncDIMSTLREF::StyleOfDimension(const AcDbDimension* dim, AcDbDimStyleTableRecord* record) {
  if (!dim) return Acad::eNullObjectPointer;
  // Without overrides the style is the whole answer. Otherwise getDimstyleData() merges them into
  // a new record that belongs to this method, hence the delete after copying.
  if (!HasOverrides(dim)) return CopyStyle(dim->dimensionStyle(), record);
  AcDbDimStyleTableRecord* effective = nullptr;
  Acad::ErrorStatus es = dim->getDimstyleData(effective);
  if (es == Acad::eOk && effective) {
    es = record->copyFrom(effective);
    delete effective;
  }
  return es;
}

Acad::ErrorStatus CFuncDIMSTLREF::StyleOfLeader(const AcDbLeader* leader, AcDbDimStyleTableRecord* record) {
  if (!leader) return Acad::eNullObjectPointer;
  // The style has to come first: copyFrom() replaces the whole record and would wipe out the two
  // overrides set afterwards.
  Acad::ErrorStatus es = CopyStyle(leader->dimensionStyle(), record);
  if (es != Acad::eOk || !HasOverrides(leader)) return es;
  // Of a leader's overrides only its arrow block and dimension-line colour are taken.
  record->setDimldrblk(leader->dimldrblk());
  record->setDimclrd(leader->dimclrd());
  return Acad::eOk;
}

// True means a dimension or leader was picked, even when its style data could not be applied;
// false means the command ended without one. A picked object of another kind leads to a new
// prompt.
bool CFuncDIMSTLREF::Run() {
  for (;;) {
    ads_name entity = {0, 0};
    ads_point point = {0, 0, 0};
    int picked = PickDimension(entity, point);
    acedRestoreStatusBar();
    // The name is zeroed on each turn, so a pick that answered 1 without filling it ends the
    // command here.
    if (picked < 1 || (entity[0] == 0 && entity[1] == 0)) return false;
    AcDbObjectId id;
    if (acdbGetObjectId(id, entity) != Acad::eOk) return false;
    // PickDimension's transaction object went out of scope with that call, so the object is
    // fetched again by id. Being fetched through a transaction, it is not closed by hand.
    CAcTrn trans;
    AcDbObject* object = nullptr;
    if (!trans.m_pTrans || trans.m_pTrans->getObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    auto* dim = AcDbDimension::cast(object);
    auto* leader = AcDbLeader::cast(object);
    if (dim || leader) {
      AcDbDimStyleTableRecord record;
      Acad::ErrorStatus es = dim ? StyleOfDimension(dim, &record) : StyleOfLeader(leader, &record);
      // Style data that cannot be read changes nothing and reports no success.
      if (es == Acad::eOk &&
          acdbHostApplicationServices()->workingDatabase()->setDimstyleData(&record) == Acad::eOk) {
        m_nMessage = 1;
        acutPrintf(L"\n%s", m_texts[1]);
        Dim_ShowStatus(m_texts[1]);
        ShowMessage(1);
      }
      return true;
    }
    m_nMessage = 2;
    acutPrintf(L"\n%s", m_texts[2]);
    Dim_ShowStatus(m_texts[2]);
    ShowMessage(2);
  }
}

void Cmd_RefDimStyle() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncDIMSTLREF(&data->m_pCurCmd, 0x70B);
  data->m_pCurCmd = cmd;
  cmd->Run();
  delete cmd;
  // The pointer is cleared because it would otherwise still refer to the deleted command.
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
