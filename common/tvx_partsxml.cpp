#include "tvx_partsxml.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace {

CString Wide(const char* utf8) {
  return CString(tvx_from_utf8(utf8 ? utf8 : "").c_str());
}

// The name without a namespace prefix.
const char* BaseName(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool SameNoCase(const char* a, const char* b) {
  return Wide(a).CompareNoCase(Wide(b)) == 0;
}

// The node after `node` in document order within `top`'s subtree; empty past its end. Walking
// this way instead of recursing keeps a file nested arbitrarily deep off the stack.
pugi::xml_node NextInSubtree(pugi::xml_node node, const pugi::xml_node& top) {
  if (pugi::xml_node child = node.first_child()) return child;
  for (; node && node != top; node = node.parent())
    if (pugi::xml_node sibling = node.next_sibling()) return sibling;
  return pugi::xml_node();
}

// The first element named PartsInfoXML (any case) in document order.
pugi::xml_node FindRoot(const pugi::xml_node& top) {
  for (pugi::xml_node node = NextInSubtree(top, top); node; node = NextInSubtree(node, top))
    if (node.type() == pugi::node_element && SameNoCase(node.name(), "PartsInfoXML")) return node;
  return pugi::xml_node();
}

// The concatenated text of the node and its descendants.
std::string TextContent(const pugi::xml_node& top) {
  std::string text;
  for (pugi::xml_node node = NextInSubtree(top, top); node; node = NextInSubtree(node, top))
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
  return text;
}

bool ReadDocument(const pugi::xml_document& doc, CPartsInfoGroups& groups) {
  pugi::xml_node root = FindRoot(doc);
  if (!root || !root.first_child()) return false;
  // Attribute names are case-sensitive; the version value is not.
  if (!SameNoCase(root.attribute("FileVersion").value(), "1.0.0")) return false;
  for (pugi::xml_node group : root.children()) {
    if (group.type() != pugi::node_element || !group.first_child() || !SameNoCase(BaseName(group), "Group"))
      continue;
    CPartsInfoPairs pairs;
    for (pugi::xml_node info : group.children()) {
      if (info.type() != pugi::node_element || !SameNoCase(BaseName(info), "PartsInfo")) continue;
      CString item = Wide(info.attribute("Item").value());
      if (item.IsEmpty()) continue;
      pairs.emplace_back(item, Wide(TextContent(info).c_str()));
    }
    if (!pairs.empty()) groups.push_back(std::move(pairs));
  }
  return true;
}

bool HasPrefix(const std::string& bytes, std::initializer_list<unsigned char> prefix) {
  if (bytes.size() < prefix.size()) return false;
  size_t i = 0;
  for (unsigned char c : prefix)
    if (static_cast<unsigned char>(bytes[i++]) != c) return false;
  return true;
}

// The encoding named by the XML declaration, in lower case; empty without one.
std::string DeclaredEncoding(const std::string& bytes) {
  if (bytes.compare(0, 5, "<?xml") != 0) return "";
  size_t end = bytes.find("?>");
  size_t at = bytes.find("encoding", 5);
  if (at == std::string::npos || at > end) return "";
  at = bytes.find_first_of("\"'", at);
  if (at == std::string::npos || at > end) return "";
  size_t close = bytes.find(bytes[at], at + 1);
  if (close == std::string::npos || close > end) return "";
  std::string name = bytes.substr(at + 1, close - at - 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool IsShiftJis(const std::string& name) {
  for (const char* alias : {"shift_jis", "shift-jis", "sjis", "x-sjis", "cp932", "windows-31j", "ms932", "ms_kanji",
                            "csshiftjis"})
    if (name == alias) return true;
  return false;
}

// Wide text of the bytes in a code page; false when a byte sequence does not decode.
bool Decode(UINT codePage, const std::string& bytes, std::wstring& out) {
  out.clear();
  if (bytes.empty()) return true;
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                             n) == n;
}

// Parses the file's bytes in the encoding that its byte-order mark or declaration gives: UTF-8
// (also without a declaration), Shift_JIS (the platform's code page 932), UTF-16 and UTF-32,
// Latin-1. A file that does not decode in it, or that names another encoding, is refused rather
// than read as garbage.
bool LoadDocument(const std::string& bytes, pugi::xml_document& doc) {
  bool wide = HasPrefix(bytes, {0xFF, 0xFE}) || HasPrefix(bytes, {0xFE, 0xFF}) || HasPrefix(bytes, {0, 0, 0xFE, 0xFF}) ||
              HasPrefix(bytes, {0, '<'}) || HasPrefix(bytes, {'<', 0}) || HasPrefix(bytes, {0, 0, 0, '<'});
  if (wide) return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size()));
  std::string body = bytes;
  if (HasPrefix(body, {0xEF, 0xBB, 0xBF})) body.erase(0, 3);
  std::string encoding = DeclaredEncoding(body);
  std::wstring text;
  if (encoding.empty() || encoding == "utf-8" || encoding == "utf8") {
    if (!Decode(CP_UTF8, body, text)) return false;
    return static_cast<bool>(doc.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8));
  }
  if (IsShiftJis(encoding)) {
    if (!Decode(932, body, text)) return false;
    std::string utf8 = tvx_to_utf8(text);
    return static_cast<bool>(doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8));
  }
  if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1" || encoding == "l1")
    return static_cast<bool>(doc.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_latin1));
  if (encoding == "us-ascii" || encoding == "ascii") {
    for (char c : body)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return static_cast<bool>(doc.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8));
  }
  return false;
}

}  // namespace

bool Tvx_ParsePartsInfoXml(const void* data, std::size_t size, CPartsInfoGroups& groups) {
  pugi::xml_document doc;
  if (!LoadDocument(std::string(static_cast<const char*>(data), size), doc)) return false;
  return ReadDocument(doc, groups);
}

bool Tvx_ReadPartsInfoXml(const CString& path, CPartsInfoGroups& groups) {
  std::string content;
  bool read = false;
  if (FILE* file = _wfopen(path, L"rb")) {
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    read = !std::ferror(file);
    std::fclose(file);
  }
  pugi::xml_document doc;
  if (!read || !LoadDocument(content, doc)) {
    MessageBox(nullptr, L"xmlファイルが読み込めませんでした", L"部品情報の読み込み",
               MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    return false;
  }
  return ReadDocument(doc, groups);
}
