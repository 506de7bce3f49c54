/*
 * Reads dialog descriptions from text into trees of tiles and keeps the loaded ones by number.
 * load_dialog finds the file, decodes its bytes and passes the text to tvx_dcl_read, where a
 * Reader splits it into tokens and builds the tiles by recursive descent. The first error ends the
 * reading and nothing of that file is kept. Loaded dialogs stay in one table shared by
 * load_dialog, tvx_dcl_dialog and unload_dialog, until their number is unloaded.
 */
#include "ed/dcl.h"

#include <cstdio>
#include <map>
#include <memory>

#include "ed/script_text.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "win/crt.h"
#include "win/paths.h"

namespace {

// Bounds the recursion of Body, and so the stack a file can use. The dialog itself counts as level
// 1, which leaves 31 levels of tiles inside it.
constexpr int kMaxDepth = 32;

const wchar_t* const kTiles[] = {L"dialog",     L"row",      L"column", L"boxed_column", L"button",
                                 L"image_button", L"edit_box", L"text",   L"ok_cancel"};

enum class Value { kText, kNumber, kBoolean };
struct AttributeKind {
  const wchar_t* name;
  Value value;
};
// The attributes accepted, with the kind of value each needs. The list holds for every tile type:
// Body doesn't check whether an attribute suits its tile.
const AttributeKind kAttributes[] = {{L"key", Value::kText},         {L"label", Value::kText},
                                     {L"action", Value::kText},      {L"width", Value::kNumber},
                                     {L"height", Value::kNumber},    {L"is_default", Value::kBoolean},
                                     {L"is_cancel", Value::kBoolean}};

bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

struct Token {
  enum Kind { kEnd, kName, kText, kNumber, kPunct } kind = kEnd;
  std::wstring text;
  int line = 1;
};

// Works with one token of lookahead: tok_ is the token not yet used up, and Next() replaces it.
// The text is held by reference and must outlive the Reader.
class Reader {
 public:
  explicit Reader(const std::wstring& text) : s_(text) {}

  bool File(std::vector<TvxDclDialog>* dialogs) {
    // Loads the first token. A text with nothing but blanks and comments succeeds with no dialogs.
    if (!Next()) return false;
    while (tok_.kind != Token::kEnd) {
      if (tok_.kind != Token::kName) return Fail(L"ダイアログ名がありません");
      TvxDclDialog d;
      d.name = tok_.text;
      d.tile.line = tok_.line;
      if (!Next() || !Expect(L":") || !Next()) return false;
      if (tok_.kind != Token::kName || tok_.text != L"dialog") return Fail(L"\"dialog\" がありません");
      d.tile.type = L"dialog";
      if (!Next() || !Expect(L"{") || !Next() || !Body(&d.tile, 1)) return false;
      dialogs->push_back(std::move(d));
    }
    return true;
  }

  int line() const { return tok_.line; }
  const std::wstring& error() const { return error_; }

 private:
  bool Fail(const std::wstring& what) {
    // The first message stays, being the nearest to the cause.
    if (error_.empty()) error_ = what;
    return false;
  }

  // Tests the current token without moving past it, so callers follow it with Next().
  bool Expect(const wchar_t* punct) {
    if (tok_.kind == Token::kPunct && tok_.text == punct) return true;
    return Fail(std::wstring(L"\"") + punct + L"\" がありません");
  }

  static bool KnownTile(const std::wstring& type) {
    for (const wchar_t* t : kTiles)
      if (type == t) return true;
    return false;
  }

  // The tile's contents up to and past its "}".
  bool Body(TvxDclTile* tile, int depth) {
    if (depth > kMaxDepth) return Fail(L"タイルの入れ子が深すぎます");
    for (;;) {
      if (tok_.kind == Token::kPunct && tok_.text == L"}") return Next();
      if (tok_.kind == Token::kEnd) return Fail(L"\"}\" がありません");
      if (tok_.kind == Token::kPunct && tok_.text == L":") {
        if (!Next()) return false;
        TvxDclTile child;
        child.line = tok_.line;
        // "dialog" is a known tile but may stand only at the top level, so it is refused here.
        if (tok_.kind != Token::kName || !KnownTile(tok_.text) || tok_.text == L"dialog")
          return Fail(L"不明なタイル \"" + tok_.text + L"\"");
        child.type = tok_.text;
        if (!Next() || !Expect(L"{") || !Next() || !Body(&child, depth + 1)) return false;
        tile->children.push_back(std::move(child));
        continue;
      }
      if (tok_.kind != Token::kName) return Fail(L"予期しない \"" + tok_.text + L"\"");
      std::wstring name = tok_.text;
      int at = tok_.line;
      if (!Next()) return false;
      // A name alone before ";" is a tile without a body, allowed for ok_cancel only; any other
      // name must go on with "=" as an attribute.
      if (tok_.kind == Token::kPunct && tok_.text == L";") {
        if (name != L"ok_cancel") return Fail(L"不明なタイル \"" + name + L"\"");
        TvxDclTile child;
        child.type = name;
        child.line = at;
        tile->children.push_back(std::move(child));
        if (!Next()) return false;
        continue;
      }
      if (!Expect(L"=")) return false;
      const AttributeKind* kind = nullptr;
      for (const AttributeKind& a : kAttributes)
        if (name == a.name) kind = &a;
      if (!kind) return Fail(L"不明な属性 \"" + name + L"\"");
      if (!Next()) return false;
      // The value must be written in its own form: width = 10 fits, width = "10" does not, and a
      // boolean is the bare word true or false.
      bool fits = kind->value == Value::kText     ? tok_.kind == Token::kText
                  : kind->value == Value::kNumber ? tok_.kind == Token::kNumber
                                                  : tok_.kind == Token::kName &&
                                                        (tok_.text == L"true" || tok_.text == L"false");
      if (!fits) return Fail(L"属性 \"" + name + L"\" の値が不正です");
      // Kept as text whatever its kind. A repeated attribute is added again, and Attribute() then
      // returns the first.
      tile->attributes.emplace_back(name, tok_.text);
      if (!Next() || !Expect(L";") || !Next()) return false;
    }
  }

  // Skips blanks and comments; false on a comment or text left open.
  bool Next() {
    for (;;) {
      while (at_ < s_.size() && (s_[at_] == L' ' || s_[at_] == L'\t' || s_[at_] == L'\r' || s_[at_] == L'\n')) {
        if (s_[at_] == L'\n') ++line_;
        ++at_;
      }
      // at_ may equal the length here; compare then sees an empty rest and finds no match.
      if (s_.compare(at_, 2, L"//") == 0) {
        while (at_ < s_.size() && s_[at_] != L'\n') ++at_;
        continue;
      }
      if (s_.compare(at_, 2, L"/*") == 0) {
        size_t close = s_.find(L"*/", at_ + 2);
        // Set before the search, so that an open comment is reported at the line where it starts.
        tok_.line = line_;
        if (close == std::wstring::npos) return Fail(L"コメントが閉じていません");
        for (size_t i = at_; i < close; ++i)
          if (s_[i] == L'\n') ++line_;
        at_ = close + 2;
        continue;
      }
      break;
    }
    tok_ = Token();
    tok_.line = line_;
    if (at_ >= s_.size()) return true;
    wchar_t c = s_[at_];
    if (c == L'"') {
      tok_.kind = Token::kText;
      for (++at_;; ++at_) {
        // A text must end on its own line; otherwise a forgotten quote would swallow the lines
        // after it.
        if (at_ >= s_.size() || s_[at_] == L'\n') return Fail(L"文字列が閉じていません");
        wchar_t d = s_[at_];
        if (d == L'"') break;
        // After a backslash, n and t give a line feed and a tab; any other character stands for
        // itself, so \" puts a quote into the text.
        if (d == L'\\' && at_ + 1 < s_.size() && s_[at_ + 1] != L'\n') {
          d = s_[++at_];
          if (d == L'n') d = L'\n';
          if (d == L't') d = L'\t';
        }
        tok_.text += d;
      }
      ++at_;
      return true;
    }
    if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'.') {
      tok_.kind = Token::kNumber;
      bool digit = false, point = false;
      if (c == L'-') tok_.text += s_[at_++];
      // Stops at a second point: "1.2.3" gives 1.2 and then .3, which fails where ";" is expected.
      // A lone "-" or "." has no digit and is refused below.
      while (at_ < s_.size() && ((s_[at_] >= L'0' && s_[at_] <= L'9') || (s_[at_] == L'.' && !point))) {
        if (s_[at_] == L'.') point = true;
        else digit = true;
        tok_.text += s_[at_++];
      }
      if (!digit) return Fail(L"数値が不正です");
      return true;
    }
    // Digits were taken by the number branch above, so a name can hold digits but not begin with
    // one.
    if (IsNameChar(c)) {
      tok_.kind = Token::kName;
      while (at_ < s_.size() && IsNameChar(s_[at_])) tok_.text += s_[at_++];
      return true;
    }
    if (c == L':' || c == L'{' || c == L'}' || c == L'=' || c == L';') {
      tok_.kind = Token::kPunct;
      tok_.text = c;
      ++at_;
      return true;
    }
    tok_.text = c;
    return Fail(L"予期しない文字 \"" + tok_.text + L"\"");
  }

  const std::wstring& s_;
  size_t at_ = 0;
  int line_ = 1;
  Token tok_;
  std::wstring error_;
};

std::map<int, std::vector<TvxDclDialog>>& Loaded() {
  static std::map<int, std::vector<TvxDclDialog>> loaded;
  return loaded;
}

}  // namespace

std::wstring TvxDclTile::Attribute(const std::wstring& name) const {
  // Names are compared with case. A missing attribute and one set to "" give the same result.
  for (const auto& a : attributes)
    if (a.first == name) return a.second;
  return L"";
}

bool tvx_dcl_read(const std::wstring& text, std::vector<TvxDclDialog>* dialogs, int* line, std::wstring* error) {
  std::vector<TvxDclDialog> read;
  Reader reader(text);
  // The dialogs are read into a local list, so the caller's list changes only on success, and line
  // and error only on failure. Each of the three pointers may be null.
  if (!reader.File(&read)) {
    if (line) *line = reader.line();
    if (error) *error = reader.error();
    return false;
  }
  if (dialogs) *dialogs = std::move(read);
  return true;
}

int load_dialog(const ACHAR* file, int* id) {
  if (!file || !id) return RTERROR;
  wchar_t found[MAX_PATH * 4] = L"";
  if (acedFindFile(file, found) != RTNORM) return RTERROR;
  // Opened as binary so that the bytes reach tvx_script_text without line-end conversion.
  FILE* f = _wfopen(found, L"rb");
  if (!f) return RTERROR;
  std::string bytes;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  std::vector<TvxDclDialog> dialogs;
  int line = 0;
  std::wstring error;
  if (!tvx_dcl_read(tvx_script_text(bytes), &dialogs, &line, &error)) {
    acutPrintf(L"\n%s(%d): %s", file, line, error.c_str());
    return RTERROR;
  }
  // Numbers start at 1 and are not used again after an unload, so an old number can't reach a
  // later dialog file.
  static int next = 0;
  *id = ++next;
  Loaded()[*id] = std::move(dialogs);
  return RTNORM;
}

int unload_dialog(int id) {
  // Destroys the dialogs of this number, so pointers that tvx_dcl_dialog returned for it must no
  // longer be used. RTERROR for a number not loaded or already unloaded.
  return Loaded().erase(id) ? RTNORM : RTERROR;
}

const TvxDclDialog* tvx_dcl_dialog(int id, const std::wstring& name) {
  // Uses find, since operator[] would add an empty entry for an unknown number. The pointer
  // returned points into the table; loading other files doesn't move it.
  auto it = Loaded().find(id);
  if (it == Loaded().end()) return nullptr;
  for (const TvxDclDialog& d : it->second)
    if (d.name == name) return &d;
  return nullptr;
}
