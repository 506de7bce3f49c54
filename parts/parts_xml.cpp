/*
 * Turns a parts-information XML document, from memory or from a file, into groups of item and text
 * pairs. Both entry points load the document with pugixml and hand it to the same reader, which
 * finds the root, checks its version and walks two levels of children. Pairs keep document order,
 * and repeated items stay separate. Groups are appended, so whatever the caller's list already
 * holds remains.
 */
#include "parts_xml.h"

#include <cstdio>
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
  // The last colon counts: "p:Group" gives "Group", and a name without a colon comes back whole.
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool SameNoCase(const char* a, const char* b) {
  return Wide(a).CompareNoCase(Wide(b)) == 0;
}

// The first element named PartsInfoXML (any case) in document order.
pugi::xml_node FindRoot(const pugi::xml_node& parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && SameNoCase(child.name(), "PartsInfoXML")) return child;
    if (pugi::xml_node found = FindRoot(child)) return found;
  }
  return pugi::xml_node();
}

// The concatenated text of the node and its descendants.
std::string TextContent(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      text += child.value();
    else if (child.type() == pugi::node_element)
      text += TextContent(child);
  }
  return text;
}

bool ReadDocument(const pugi::xml_document& doc, CPartsInfoGroups& groups) {
  pugi::xml_node root = FindRoot(doc);
  // A missing FileVersion fails the next check too, since pugixml gives "" for an absent
  // attribute.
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
      // Only the item name is required; an element with empty text still makes a pair.
      if (item.IsEmpty()) continue;
      pairs.emplace_back(item, Wide(TextContent(info).c_str()));
    }
    // A group without a usable pair is dropped, so true can come with nothing added.
    if (!pairs.empty()) groups.push_back(std::move(pairs));
  }
  return true;
}

}  // namespace

bool Tvx_ParsePartsInfoXml(const void* data, std::size_t size, CPartsInfoGroups& groups) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return false;
  return ReadDocument(doc, groups);
}

bool Tvx_ReadPartsInfoXml(const CString& path, CPartsInfoGroups& groups) {
  std::string content;
  bool read = false;
  if (FILE* file = _wfopen(path, L"rb")) {
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    read = !std::ferror(file);
    std::fclose(file);
  }
  pugi::xml_document doc;
  if (!read || !doc.load_buffer(content.data(), content.size())) {
    MessageBox(nullptr, L"xmlファイルが読み込めませんでした", L"部品情報の読み込み",
               MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    return false;
  }
  // A wrong root or version gives false without the message box above.
  return ReadDocument(doc, groups);
}
