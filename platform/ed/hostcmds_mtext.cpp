// Typed MTEXT and -MTEXT: the first corner, then the opposite corner or the options the host offers
// there (height, justification, line spacing, rotation, style, width, columns), then one line per
// answer up to an empty one; the lines become paragraphs. Nothing is made before the last answer,
// so Esc leaves the drawing as it was; no text, no object.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "db/db.h"
#include "db/dxfitem.h"
#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

// Named, so that no helper meets one of the same name in the other command files.
namespace tvxmtext {
using namespace tvxhost;

constexpr double kEps = 1e-10;

// The keywords of the justification prompt in attachment order (1 top left ... 9 bottom right).
const wchar_t* const kJustify[] = {L"TL", L"TC", L"TR", L"ML", L"MC", L"MR", L"BL", L"BC", L"BR"};
const wchar_t* const kJustifyLabel[] = {L"左上", L"上中心", L"右上", L"左中央", L"中央", L"右中央", L"左下", L"下中心", L"右下"};

struct Columns {
  int type = 0;  // 0 none, 1 static, 2 dynamic
  int count = 0;
  double width = 0, gutter = 0, height = 0;
  bool autoHeight = true;
};

struct Settings {
  double height = 2.5;
  int attachment = 1;
  AcDb::LineSpacingStyle spacingStyle = AcDb::kAtLeast;
  double spacing = 1;
  double rotation = 0;  // from the UCS's X axis
  AcDbObjectId style;
  Columns columns;
};

std::wstring StyleName(AcDbObjectId id) {
  AcDbTextStyleTableRecord* r = nullptr;
  if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return L"Standard";
  std::wstring n = r->getName();
  r->close();
  return n;
}

AcDbObjectId StyleNamed(AcDbDatabase* db, const std::wstring& name) {
  AcDbTextStyleTable* t = nullptr;
  AcDbObjectId id;
  if (db->getTextStyleTable(t, AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name.c_str(), id);
  t->close();
  return id;
}

void ListStyles(AcDbDatabase* db) {
  AcDbTextStyleTable* t = nullptr;
  if (db->getTextStyleTable(t, AcDb::kForRead) != Acad::eOk) return;
  AcDbTextStyleTableIterator* it = nullptr;
  if (t->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbTextStyleTableRecord* r = nullptr;
      if (it->getRecord(r, AcDb::kForRead) != Acad::eOk) continue;
      // Shape files are styles too; they are not text styles.
      if (!r->isShapeFile()) Say(L"文字スタイル: " + std::wstring(r->getName()));
      r->close();
    }
    delete it;
  }
  t->close();
}

// A distance from the first corner; RTNORM, RTNONE (Enter keeps the value) or RTCAN.
int AskLength(const std::wstring& prompt, const AcGePoint3d& base, int flags, double& value) {
  double v = 0;
  int rc = GetDist(prompt.c_str(), nullptr, flags, &base, v);
  if (rc == RTNORM) value = v;
  return rc;
}

int AskHeight(Settings& s, const AcGePoint3d& p1) {
  int rc = AskLength(L"\n文字の高さを指定 <" + LenText(s.height) + L">: ", p1, RSG_NOZERO | RSG_NONEG, s.height);
  if (rc == RTNORM) {
    // The height typed becomes the next text's default, as the host's TEXTSIZE.
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = s.height;
    tvx_sysvar_set_internal(L"TEXTSIZE", &rb, true);
  }
  return rc == RTCAN ? RTCAN : RTNORM;
}

int AskJustify(Settings& s) {
  std::wstring prompt = L"\n位置合わせを入力 [";
  std::wstring kws;
  for (int i = 0; i < 9; ++i) {
    prompt += std::wstring(i ? L"/" : L"") + kJustifyLabel[i] + L"(" + kJustify[i] + L")";
    kws += std::wstring(i ? L" " : L"") + kJustify[i];
  }
  prompt += L"] <" + std::wstring(kJustifyLabel[s.attachment - 1]) + L"(" + kJustify[s.attachment - 1] + L")>: ";
  acedInitGet(0, kws.c_str());
  wchar_t buf[16] = L"";
  int rc = acedGetKword(prompt.c_str(), buf);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM)
    for (int i = 0; i < 9; ++i)
      if (Upper(buf) == kJustify[i]) s.attachment = i + 1;
  return RTNORM;
}

// The type, then a factor ("1.5x") or a distance between lines (5/3 of the height for factor 1).
int AskLineSpacing(Settings& s) {
  acedInitGet(0, L"Atleast Exactly");
  wchar_t buf[32] = L"";
  bool exact = s.spacingStyle == AcDb::kExactly;
  std::wstring prompt =
      std::wstring(L"\n行間隔のタイプを入力 [最小(A)/固定(E)] <") + (exact ? L"固定(E)" : L"最小(A)") + L">: ";
  int rc = acedGetKword(prompt.c_str(), buf);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) exact = Upper(buf) == L"EXACTLY";
  for (;;) {
    wchar_t text[256] = L"";
    wchar_t shown[64];
    std::swprintf(shown, 64, L"%gx", s.spacing);
    rc = acedGetString(0, (L"\n行間隔を入力 (係数または距離) <" + std::wstring(shown) + L">: ").c_str(), text);
    if (rc == RTCAN) return RTCAN;
    std::wstring t = text;
    if (rc != RTNORM || t.empty()) break;
    double f = 0;
    bool ok = false;
    if (t.back() == L'x' || t.back() == L'X') {
      wchar_t* end = nullptr;
      std::wstring n = t.substr(0, t.size() - 1);
      f = std::wcstod(n.c_str(), &end);
      ok = !n.empty() && end && *end == 0;
    } else {
      double d = 0;
      ok = acdbDisToF(t.c_str(), -1, &d) == RTNORM && d > 0;
      f = d / (5.0 / 3.0 * s.height);
    }
    if (ok && f >= 0.25 - 1e-12 && f <= 4.0 + 1e-12) {
      s.spacing = std::clamp(f, 0.25, 4.0);
      break;
    }
    Say(L"値は 0.25x から 4x の範囲で入力してください。");
  }
  s.spacingStyle = exact ? AcDb::kExactly : AcDb::kAtLeast;
  return RTNORM;
}

int AskRotation(Settings& s, const AcGePoint3d& p1) {
  double a = 0;
  int rc = GetAngle((L"\n回転角度を指定 <" + AngText(s.rotation) + L">: ").c_str(), nullptr, 0, &p1, a);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) s.rotation = a;
  return RTNORM;
}

int AskStyle(AcDbDatabase* db, Settings& s) {
  for (;;) {
    wchar_t buf[256] = L"";
    int rc = acedGetString(1, (L"\n文字スタイル名を入力 または [?] <" + StyleName(s.style) + L">: ").c_str(), buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring name = buf;
    if (rc != RTNORM || name.empty()) return RTNORM;
    if (name == L"?") {
      ListStyles(db);
      continue;
    }
    AcDbObjectId id = StyleNamed(db, name);
    if (!id.isNull()) {
      s.style = id;
      return RTNORM;
    }
    Say(L"文字スタイル \"" + name + L"\" が見つかりません。");
  }
}

// Static columns: the total width, the count, the gutter and the height; dynamic ones: the width of
// a column, the gutter and the height, with or without the automatic height. RTNORM with the
// columns (type 0 when none were asked for), or RTCAN.
int AskColumns(Settings& s, const AcGePoint3d& p1) {
  Columns c;
  c.gutter = 5 * s.height;
  acedInitGet(0, L"Dynamic Static No");
  wchar_t buf[32] = L"";
  int rc = acedGetKword(L"\n段組みのタイプを入力 [動的(D)/静的(S)/段組みなし(N)] <動的(D)>: ", buf);
  if (rc == RTCAN) return RTCAN;
  std::wstring kw = rc == RTNORM ? Upper(buf) : L"DYNAMIC";
  if (kw == L"NO") {
    s.columns = Columns();
    return RTNORM;
  }
  c.type = kw == L"STATIC" ? 1 : 2;
  if (c.type == 1) {
    double total = 0;
    if (AskLength(L"\n段組みの総幅を指定: ", p1, RSG_NONULL | RSG_NOZERO | RSG_NONEG, total) != RTNORM) return RTCAN;
    for (;;) {
      int n = 2;
      acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
      rc = acedGetInt(L"\n段組みの数を指定 <2>: ", &n);
      if (rc == RTCAN) return RTCAN;
      c.count = rc == RTNORM ? n : 2;
      if (AskLength(L"\n段間隔の幅を指定 <" + LenText(c.gutter) + L">: ", p1, RSG_NONEG, c.gutter) == RTCAN)
        return RTCAN;
      c.width = (total - (c.count - 1) * c.gutter) / c.count;
      if (c.width > kEps) break;
      Say(L"段組みの総幅が段間隔に対して小さすぎます。");
    }
  } else {
    if (AskLength(L"\n段組みの幅を指定: ", p1, RSG_NONULL | RSG_NOZERO | RSG_NONEG, c.width) != RTNORM) return RTCAN;
    if (AskLength(L"\n段間隔の幅を指定 <" + LenText(c.gutter) + L">: ", p1, RSG_NONEG, c.gutter) == RTCAN)
      return RTCAN;
    acedInitGet(0, L"Yes No");
    rc = acedGetKword(L"\n段組みの高さを自動調整しますか? [はい(Y)/いいえ(N)] <はい(Y)>: ", buf);
    if (rc == RTCAN) return RTCAN;
    c.autoHeight = rc != RTNORM || Upper(buf) != L"NO";
  }
  if (AskLength(L"\n段組みの高さを指定: ", p1, RSG_NONULL | RSG_NOZERO | RSG_NONEG, c.height) != RTNORM) return RTCAN;
  s.columns = c;
  return RTNORM;
}

// The columns in the embedded form a file of the current version stores them in (the form the
// reader keeps), so that other readers lay them out.
void WriteColumns(AcDbMText* mt, const Columns& c) {
  using It = TvxDxfItem;
  int count = c.count;
  std::vector<double> heights;
  if (c.type == 2) {
    // A dynamic column set holds as many columns as its text fills.
    double h = mt->actualHeight();
    count = std::max(1, static_cast<int>(std::ceil(h / c.height - 1e-9)));
    if (!c.autoHeight) heights.assign(static_cast<std::size_t>(count), c.height);
  }
  double totalWidth = count * c.width + (count - 1) * c.gutter;
  AcGeVector3d d = mt->direction();
  AcGePoint3d at = mt->location();
  TvxDxfItems kept = mt->tvxKeptGroups();
  kept.push_back(It::S(100, L"AcDbMText"));
  kept.push_back(It::S(101, L"Embedded Object"));
  kept.push_back(It::I(70, 1));
  kept.push_back(It::P(10, d.x, d.y, d.z));
  kept.push_back(It::P(11, at.x, at.y, at.z));
  kept.push_back(It::R(40, c.width));
  kept.push_back(It::R(41, c.height));
  kept.push_back(It::R(42, totalWidth));
  kept.push_back(It::R(43, c.height));
  kept.push_back(It::I(71, c.type));
  kept.push_back(It::I(72, c.type == 2 && c.autoHeight ? 0 : count));
  kept.push_back(It::R(44, c.width));
  kept.push_back(It::R(45, c.gutter));
  kept.push_back(It::I(73, c.type == 2 && c.autoHeight ? 1 : 0));
  kept.push_back(It::I(74, 0));
  for (double h : heights) kept.push_back(It::R(46, h));
  mt->tvxSetKeptGroups(std::move(kept));
}

int MText() {
  AcDbDatabase* db = CurDb();
  if (!db) return RTERROR;
  Settings s;
  s.height = tvx_sysvar_real(L"TEXTSIZE", 2.5);
  s.style = db->textstyle();
  AcGePoint3d p1, p2;
  if (GetPt(L"\n最初のコーナーを指定: ", nullptr, RSG_NONULL, nullptr, p1) != RTNORM) return RTCAN;
  AcGeMatrix3d ucs = Ucs();
  // The box in the frame of the text: X along the rotation in the UCS plane, from the first corner.
  double left = 0, right = 0, top = 0, bottom = 0, width = 0;
  bool box = false;
  for (;;) {
    std::wstring kw;
    int rc = GetPt(L"\nもう一方のコーナーを指定 または [高さ(H)/位置合わせ(J)/行間隔(L)/回転(R)/文字スタイル(S)/幅(W)/段組み(C)]: ",
                   L"Height Justify Line Rotation Style Width Columns", RSG_NONULL, &p1, p2, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      AcGeVector3d d = ucs.inverse() * p2 - ucs.inverse() * p1;
      double dx = d.x * std::cos(s.rotation) + d.y * std::sin(s.rotation);
      double dy = -d.x * std::sin(s.rotation) + d.y * std::cos(s.rotation);
      if (std::fabs(dx) <= kEps) {
        Say(L"幅が 0 です。もう一度指定してください。");
        continue;
      }
      left = std::min(0.0, dx), right = std::max(0.0, dx), bottom = std::min(0.0, dy), top = std::max(0.0, dy);
      width = right - left;
      box = true;
      break;
    }
    if (rc != RTKWORD) continue;
    int r = RTNORM;
    if (kw == L"HEIGHT") r = AskHeight(s, p1);
    else if (kw == L"JUSTIFY") r = AskJustify(s);
    else if (kw == L"LINE") r = AskLineSpacing(s);
    else if (kw == L"ROTATION") r = AskRotation(s, p1);
    else if (kw == L"STYLE") r = AskStyle(db, s);
    if (r == RTCAN) return RTCAN;
    if (kw == L"WIDTH") {
      // The first corner is the insertion point; a width of 0 wraps nothing.
      rc = GetDist(L"\n幅を指定: ", nullptr, RSG_NONULL | RSG_NONEG, &p1, width);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) break;
    }
    if (kw == L"COLUMNS") {
      if (AskColumns(s, p1) == RTCAN) return RTCAN;
      if (s.columns.type != 0) {
        width = s.columns.width;
        break;
      }
    }
  }
  std::wstring contents;
  for (;;) {
    wchar_t buf[1024] = L"";
    int rc = acedGetString(1, L"\nM テキスト: ", buf);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM || !*buf) break;
    if (!contents.empty()) contents += L"\\P";
    contents += buf;
  }
  if (contents.empty()) return RTNORM;
  // The insertion point is the box's point of the justification: its left, centre or right, and
  // its top, middle or bottom.
  AcGePoint3d at = p1;
  if (box) {
    int col = (s.attachment - 1) % 3, row = (s.attachment - 1) / 3;
    double x = col == 0 ? left : col == 1 ? (left + right) / 2 : right;
    double y = row == 0 ? top : row == 1 ? (top + bottom) / 2 : bottom;
    AcGeVector3d ux = ucs * AcGeVector3d(std::cos(s.rotation), std::sin(s.rotation), 0);
    AcGeVector3d uy = ucs * AcGeVector3d(-std::sin(s.rotation), std::cos(s.rotation), 0);
    at = p1 + ux * x + uy * y;
  }
  auto* mt = new AcDbMText;
  mt->setDatabaseDefaults(db);
  mt->setLocation(at);
  mt->setAttachment(static_cast<AcDbMText::AttachmentPoint>(s.attachment));
  mt->setWidth(width);
  mt->setRotation(UcsXAngle() + s.rotation);
  mt->setTextHeight(s.height);
  mt->setTextStyle(s.style);
  mt->setLineSpacingStyle(s.spacingStyle);
  mt->setLineSpacingFactor(s.spacing);
  mt->setContents(contents.c_str());
  if (s.columns.type != 0) WriteColumns(mt, s.columns);
  if (AppendToSpace(db->currentSpaceId(), mt) != Acad::eOk) return RTERROR;
  mt->close();
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"MTEXT", MText);
    tvx_register_host_command(L"-MTEXT", MText);
  }
} g_registrar;

}  // namespace tvxmtext
