// RDLYR, OFFLYR, RDALL and PRLYR with their module-wide history of layer states.
#include <vector>

#include "gui_commands.h"
#include "tvx_pick.h"

namespace {

constexpr int kHistoryMax = 10;
constexpr int kLayerRdlyr = 0;
constexpr int kLayerOfflyr = 1;
constexpr int kLayerRdall = 2;

std::vector<CString> g_history;
int g_lastLayerCommand = -1;

// While the layer prompt waits: a click in the drawing answers with the picked object's layer.
bool g_escaped = false;
CString g_prompt;

AcDbDatabase* Db() {
  return acdbHostApplicationServices()->workingDatabase();
}

void CutHistoryForOneMore() {
  while (static_cast<int>(g_history.size()) > kHistoryMax - 1) g_history.erase(g_history.begin());
}

void KeepCurrentState() {
  CutHistoryForOneMore();
  if (g_lastLayerCommand != kLayerRdall) g_history.push_back(Tvx_ListOnLayers());
}

bool IsLayer(const CString& name) {
  AcDbLayerTable* table = nullptr;
  if (!Db() || Db()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool has = table->has(name);
  table->close();
  return has;
}

// Highlights (3) or unhighlights (4) every entity on the layer.
void HighlightLayer(const CString& name, int mode) {
  resbuf filter{};
  filter.restype = 8;
  filter.resval.rstring = const_cast<ACHAR*>(static_cast<const ACHAR*>(name));
  ads_name ss;
  if (acedSSGet(L"X", nullptr, nullptr, &filter, ss) != RTNORM) return;
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) == RTNORM) acedRedraw(ent, mode);
  }
  acedSSFree(ss);
}

bool CmdNamesHasQuote() {
  resbuf rb{};
  bool quote = false;
  if (acedGetVar(L"CMDNAMES", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    quote = wcschr(rb.resval.rstring, L'\'') != nullptr;
    acutDelString(rb.resval.rstring);
  }
  return quote;
}

// The layer of the object at the click, trying growing pick boxes; empty when nothing is there.
CString PickLayerAt(POINT pixel) {
  AcGePoint3d world;
  if (!acedCoordFromPixelToWorld(pixel, world)) return CString();
  AcApDocument* doc = acDocManager->curDocument();
  acDocManager->lockDocument(doc);
  resbuf old{};
  acedGetVar(L"PICKBOX", &old);
  CString layer;
  ads_point pt = {world.x, world.y, world.z};
  for (int box = 1; box <= 10 && layer.IsEmpty(); ++box) {
    resbuf size{};
    size.restype = RTSHORT;
    size.resval.rint = static_cast<short>(box);
    acedSetVar(L"PICKBOX", &size);
    ads_name ss;
    if (acedSSGet(nullptr, pt, nullptr, nullptr, ss) != RTNORM) continue;
    ads_name ent;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(ss, 0, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk &&
        acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
      ACHAR* name = entity->layer();
      layer = name;
      acutDelString(name);
      entity->close();
    }
    acedSSFree(ss);
  }
  // The box goes back also when nothing was picked.
  acedSetVar(L"PICKBOX", &old);
  acDocManager->unlockDocument(doc);
  layer.Trim();
  layer.MakeUpper();
  return layer;
}

bool LayerPromptFilter(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    g_escaped = true;
    return false;
  }
  if (msg->message != WM_LBUTTONDOWN || msg->hwnd != adsw_acadDocWnd() || CmdNamesHasQuote()) return false;
  POINT pixel = {static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
  CString layer = PickLayerAt(pixel);
  if (layer.IsEmpty()) {
    acutPrintf(L"\nｵﾌﾞｼﾞｪｸﾄが見つかりません.%s", static_cast<const TCHAR*>(g_prompt));
    return false;
  }
  Tvx_SendCommandString(layer + L"\n");
  return true;
}

// The prompt loop of RDLYR and OFFLYR; the chosen layers are applied with the mode.
void ChooseLayersAndApply(const TCHAR* prompt, int mode) {
  g_prompt = prompt;
  g_escaped = false;
  bool filtered = acedRegisterFilterWinMsg(&LayerPromptFilter);
  CStringArray chosen;
  for (;;) {
    TCHAR answer[257] = L"";
    int rc = acedGetString(1, prompt, answer, 257);
    if (rc == RTCAN) g_escaped = true;
    if (rc != RTNORM || !*answer) break;
    CString name(answer);
    name.MakeUpper();
    if (!IsLayer(name)) {
      acutPrintf(L"\n<%s> という名前の画層はありません。", static_cast<const TCHAR*>(name));
      continue;
    }
    bool known = false;
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i) known = known || chosen[i] == name;
    if (known) continue;
    chosen.Add(name);
    HighlightLayer(name, 3);
  }
  if (filtered) acedRemoveFilterWinMsg(&LayerPromptFilter);
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i) HighlightLayer(chosen[i], 4);
  if (g_escaped || chosen.IsEmpty()) return;
  KeepCurrentState();
  Tvx_SetLayerVisibility(mode, &chosen);
  g_lastLayerCommand = mode == 0 ? kLayerRdlyr : kLayerOfflyr;
}

bool Listed(const CStringArray* names, const ACHAR* name) {
  for (INT_PTR i = 0; names && i < names->GetSize(); ++i)
    if (names->GetAt(i).CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

bool Tvx_SetLayerVisibility(int mode, const CStringArray* names) {
  AcDbLayerTable* table = nullptr;
  if (!Db() || Db()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (it->getRecord(layer, AcDb::kForWrite) != Acad::eOk) continue;
    bool listed = Listed(names, layer->getName());
    switch (mode) {
      case 2:
        if (layer->isOff()) layer->setIsOff(false);
        break;
      case 0:
      case 3:
        if (layer->isOff() == listed) layer->setIsOff(!listed);
        break;
      case 1:
        if (listed && !layer->isOff()) layer->setIsOff(true);
        break;
      default:
        break;
    }
    layer->close();
  }
  delete it;
  table->close();
  if ((mode == 0 || mode == 3) && names && !names->IsEmpty()) {
    resbuf rb{};
    rb.restype = RTSTR;
    CString last = names->GetAt(names->GetSize() - 1);
    rb.resval.rstring = const_cast<ACHAR*>(static_cast<const ACHAR*>(last));
    acedSetVar(L"CLAYER", &rb);
  }
  return true;
}

CString Tvx_ListOnLayers() {
  CString state;
  AcDbLayerTable* table = nullptr;
  if (!Db() || Db()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return state;
  AcDbLayerTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = layer->getName();
    if (!layer->isOff() && name && *name) {
      if (!state.IsEmpty()) state += L",";
      state += CString(L"\"") + name + L"\"";
    }
    layer->close();
  }
  delete it;
  table->close();
  state.MakeUpper();
  return state;
}

void Tvx_SplitLayerState(const CString& state, CStringArray& names) {
  names.RemoveAll();
  CString name;
  bool quoted = false;
  for (int i = 0; i < state.GetLength(); ++i) {
    TCHAR c = state[i];
    if (c == L'"') {
      quoted = !quoted;
    } else if (c == L',' && !quoted) {
      names.Add(name);
      name.Empty();
    } else {
      name += c;
    }
  }
  if (!name.IsEmpty() || !state.IsEmpty()) names.Add(name);
}

int Tvx_LayerHistoryCount() {
  return static_cast<int>(g_history.size());
}

CString Tvx_LayerHistoryAt(int index) {
  return index >= 0 && index < Tvx_LayerHistoryCount() ? g_history[index] : CString();
}

void Tvx_ClearLayerHistory() {
  g_history.clear();
  g_lastLayerCommand = -1;
}

void Tvx_RdLyrCmd() {
  ChooseLayersAndApply(L"\n表示を残したい画層の図形を指示, または画層名を入力 :", 0);
}

void Tvx_OffLyrCmd() {
  ChooseLayersAndApply(L"\n表示をOFFにしたい画層の図形を指示, または画層名を入力 :", 1);
}

void Tvx_RdAllCmd() {
  KeepCurrentState();
  Tvx_SetLayerVisibility(2, nullptr);
  g_lastLayerCommand = kLayerRdall;
}

void Tvx_PrLyrCmd() {
  if (g_history.empty()) {
    acutPrintf(L"\n保存されている表示画層はありません");
    return;
  }
  CString state = g_history.back();
  g_history.pop_back();
  CStringArray names;
  Tvx_SplitLayerState(state, names);
  Tvx_SetLayerVisibility(3, &names);
}
