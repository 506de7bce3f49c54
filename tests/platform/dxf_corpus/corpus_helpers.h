// Helpers of the drawing corpus tests: entity counts by kind in every block, the references of a
// saved file, and an ezdxf audit of many files in one interpreter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/db.h"
#include "test_support.h"

namespace corpus {

inline std::string narrow(const std::wstring& w) {
  return std::string(w.begin(), w.end());
}
inline std::wstring widen(const std::string& s) {
  return std::wstring(s.begin(), s.end());
}

// The drawings of librecad-data (its library and hatch patterns), sorted; none when it is not
// installed.
inline std::vector<std::string> librecadFiles() {
  std::vector<std::string> files;
  for (const char* sub : {"library", "patterns"}) {
    std::filesystem::path dir = std::filesystem::path("/usr/share/librecad") / sub;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (e.is_regular_file() && ext == ".dxf") files.push_back(e.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "block name|KIND" -> count, for model space, paper space and every block.
inline std::map<std::string, int> entityCounts(AcDbDatabase* db) {
  std::map<std::string, int> counts;
  AcDbBlockTable* bt = nullptr;
  if (db->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return counts;
  AcDbBlockTableIterator* it = nullptr;
  bt->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    rec->getName(name);
    std::string block = narrow(name);
    AcDbBlockTableRecordIterator* ei = nullptr;
    rec->newIterator(ei);
    for (; !ei->done(); ei->step()) {
      AcDbEntity* e = nullptr;
      if (ei->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      ++counts[block + "|" + narrow(tvxDxfNameOf(e))];
      e->close();
    }
    delete ei;
    rec->close();
  }
  delete it;
  bt->close();
  return counts;
}

// Every reference (330, 340, 350, 360) of a saved file that is not a handle the file defines (5,
// 105), as "group N: code value"; references may be "0" (none), dictionary entries (350) not.
inline std::vector<std::string> unresolvedReferences(const std::string& text) {
  std::vector<std::pair<int, std::string>> groups;
  std::istringstream in(text);
  std::string c, v;
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t b = s.find_first_not_of(' ');
    s = b == std::string::npos ? "" : s.substr(b);
  };
  while (std::getline(in, c) && std::getline(in, v)) {
    trim(c);
    trim(v);
    groups.push_back({std::atoi(c.c_str()), v});
  }
  std::set<std::string> defined;
  for (const auto& g : groups)
    if (g.first == 5 || g.first == 105) defined.insert(g.second);
  std::vector<std::string> bad;
  for (size_t k = 0; k < groups.size(); ++k) {
    int code = groups[k].first;
    if (code != 330 && code != 340 && code != 350 && code != 360) continue;
    const std::string& h = groups[k].second;
    if (h == "0" && code != 350) continue;  // none
    if (!defined.count(h)) bad.push_back("group " + std::to_string(2 * k + 1) + ": " + std::to_string(code) + " " + h);
  }
  return bad;
}

// Reads every file with ezdxf and audits it; the failures, one line each ("path: reason").
inline std::string ezdxfAudit(const std::vector<std::string>& files) {
  std::string py = tvxtest::EzdxfPython();
  if (py.empty() || files.empty()) return "";
  std::string list = tvxtest::SandboxDir() + "/audit_files.txt";
  std::string script = tvxtest::SandboxDir() + "/audit.py";
  std::string report = tvxtest::SandboxDir() + "/audit_report.txt";
  {
    std::ofstream l(list);
    for (const auto& f : files) l << f << "\n";
  }
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "bad = []\n"
                     "for p in open(sys.argv[1]).read().split('\\n'):\n"
                     "    if not p: continue\n"
                     "    try:\n"
                     "        doc = ezdxf.readfile(p)\n"
                     "        a = doc.audit()\n"
                     "        if a.has_errors:\n"
                     "            bad.append(p + ': ' + '; '.join(str(e.message) for e in a.errors[:3]))\n"
                     "    except Exception as e:\n"
                     "        bad.append(p + ': ' + type(e).__name__ + ' ' + str(e))\n"
                     "open(sys.argv[2], 'w').write('\\n'.join(bad))\n");
  std::string cmd = py + " " + script + " " + list + " " + report + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "ezdxf did not run";
  return tvxtest::ReadFile(report);
}

}  // namespace corpus
