// The definition file writer.
#include "def_writer.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "def_records.h"

namespace {

// Turns the item model into definition statements and saves them as a file. Def_DefinitionLines
// first has the used items marked, then walks the model's lists section by section.
// Def_WriteDefinitionFile converts those lines to bytes, swaps the result in for the target and
// echoes the lines only once that has succeeded. Format holds 255 characters and gives an empty
// string when a piece does not fit, so names and texts of free length are joined on outside it.
std::wstring Format(const wchar_t* format, ...) {
  wchar_t buf[256];
  va_list ap;
  va_start(ap, format);
  int n = std::vswprintf(buf, 256, format, ap);
  va_end(ap);
  return n < 0 ? std::wstring() : std::wstring(buf, static_cast<size_t>(n));
}

// A missing point or a list's end marker gives 0, which a %05ld field writes as P00000.
int Out(const PointItem* p) {
  return p && !Def_IsEnd(p) ? p->out : 0;
}

}  // namespace

std::vector<std::wstring> Def_DefinitionLines() {
  DefinitionModel& m = Def_Model();
  Def_MarkUsedItems();
  std::vector<std::wstring> lines;
  lines.push_back(L"$VAR\n");
  // Record order is kept because the interpreter evaluates line by line and reports an item that
  // is used before its definition. Output number 0 marks an item that is left out.
  DEF_FOR(ConstructionRecord, r, m.records) {
    if (r->kind == L'V' && Def_ItemOut(L'V', r->item) != 0) lines.push_back(Def_RecordStatement(r) + L"\n");
  }
  lines.push_back(L"$GEO\n");
  DEF_FOR(ConstructionRecord, r, m.records) {
    if (r->kind != L'V' && Def_ItemOut(r->kind, r->item) != 0) lines.push_back(Def_RecordStatement(r) + L"\n");
  }
  lines.push_back(L"$CON\n");
  if (m.base && m.base != m.origin) lines.push_back(Format(L"INS(P%05ld)\n", static_cast<long>(Out(m.base))));
  DEF_FOR(LineDrawItem, l, m.lines) {
    if (!l->straight) continue;
    lines.push_back(Format(L"LIN(P%05ld, P%05ld, \"%d\", \"", static_cast<long>(Out(l->straight->p1)),
                           static_cast<long>(Out(l->straight->p2)), l->colour) +
                    l->linetype + L"\")\n");
  }
  DEF_FOR(ArcDrawItem, a, m.arcs) {
    const CircleItem* c = a->circle;
    if (!c) continue;
    if (c->start && c->end)
      lines.push_back(Format(L"ARC(C%05ld, P%05ld, P%05ld, \"%d\", \"", static_cast<long>(c->out),
                             static_cast<long>(Out(c->start)), static_cast<long>(Out(c->end)), a->colour) +
                      a->linetype + L"\")\n");
    else
      lines.push_back(Format(L"CIR(C%05ld, \"%d\", \"", static_cast<long>(c->out), a->colour) + a->linetype +
                      L"\")\n");
  }
  lines.push_back(L"$ATR\n");
  DEF_FOR(DimensionDrawItem, d, m.dims) {
    const VariableItem* v = d->variable;
    if (!v) continue;
    const wchar_t* head = v->kind == L'H' ? L"HOR(" : v->kind == L'V' ? L"VER(" : v->kind == L'A' ? L"ALI(" : nullptr;
    if (!head) continue;
    std::wstring line = head;
    line += Format(L"P%ld, P%ld,", static_cast<long>(Out(v->p1)), static_cast<long>(Out(v->p2)));
    // An offset formula takes precedence over the plain number. "% f" puts a blank where a minus
    // sign would stand, as in " 12.500000".
    if (!d->offset.empty())
      line += Def_PiecesText(d->offset, true, L"V");
    else
      line += Format(L"% f", v->value);
    line += L", \"" + d->text + L"\", \"" + d->layer + L"\")\n";
    lines.push_back(line);
  }
  DEF_FOR(TextDrawItem, t, m.textDraws) {
    const PointItem* p = t->source ? t->source->point : nullptr;
    std::wstring line = Format(L"TXT(%d, P%ld,% f,% f,% f,% f, \"", t->align, static_cast<long>(Out(p)), t->height,
                               t->rotation, t->width, t->oblique);
    line += t->style + L"\", \"" + t->text + L"\", \"" + std::to_wstring(t->colour) + L"\", \"" + t->layer + L"\")\n";
    lines.push_back(line);
  }
  return lines;
}

int Def_WriteDefinitionFile(const wchar_t* path) {
  static const wchar_t kCannotOpen[] = L"\n書出しファイルがオープンできません。";
  std::vector<std::wstring> lines = Def_DefinitionLines();
  std::wstring text;
  for (const std::wstring& line : lines) {
    for (wchar_t c : line) {
      // The file is opened in binary mode, so the CR of each line end has to be added here.
      if (c == L'\n') text += L'\r';
      text += c;
    }
  }
  std::string bytes;
  if (!text.empty()) {
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminating null is counted or written.
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (n > 0)
      WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  }
  // Written beside the target first: a write that fails leaves no definition cut short and keeps
  // the file it would have replaced.
  std::wstring temp = path && *path ? std::wstring(path) + L".tmp" : std::wstring();
  FILE* f = temp.empty() ? nullptr : _wfopen(temp.c_str(), L"wb");
  if (!f) {
    acutPrintf(kCannotOpen);
    return kDefError;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so a failing fclose counts as a failed
  // write and the old file is not replaced.
  if (std::fclose(f) != 0) ok = false;
  if (!ok || !MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temp.c_str());
    acutPrintf(kCannotOpen);
    return kDefError;
  }
  acedTextScr();
  for (const std::wstring& line : lines) acutPrintf(L"%s", line.c_str());
  return kDefOk;
}
