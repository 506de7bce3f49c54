// Any bytes as a rule file through the conversion dialog's own reader into its rule tree, and the
// tree written back as the work file and read again. The tree holds the ten sections, under the one
// root, whatever the file; writing and reading again never fails.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "cnv_dialog.h"
#include "cnv_rulefile.h"
#include "cnv_rules.h"
#include "fuzz_input.h"

namespace {

CCnvDlg* Dialog() {
  static CCnvDlg* dlg = [] {
    __lsan_disable();
    tvx_app_start();
    tvx_doc_new();
    Tvx_EnsureCnvTemplates();
    auto* d = new CCnvDlg(nullptr);
    if (!d->Create(CCnvDlg::IDD, nullptr)) std::abort();
    d->m_strCfgFolder = (tvx_to_windows(tvxfuzz::Folder()) + L"\\").c_str();
    __lsan_enable();
    return d;
  }();
  return dlg;
}

int CountItems(CTreeCtrl& tree, HTREEITEM parent, int depth) {
  if (depth > 8) __builtin_trap();  // sections, settings, entries: never deeper
  int n = 0;
  for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c)) {
    tree.GetItemText(c);
    n += 1 + CountItems(tree, c, depth + 1);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CCnvDlg* dlg = Dialog();
  tvxfuzz::WriteInput("fuzz.cvt", data, size);
  if (dlg->LoadRuleFile(L"fuzz.cvt") < 0) __builtin_trap();
  for (int s = 1; s <= kCnvSectionCount; ++s)
    if (!dlg->SectionItem(s)) __builtin_trap();
  CountItems(dlg->m_tree, TVI_ROOT, 0);
  if (dlg->SaveRuleFile(CNV_WORK_FILE_NAME) != 1) __builtin_trap();
  if (dlg->LoadRuleFile(CNV_WORK_FILE_NAME) < 0) __builtin_trap();
  CountItems(dlg->m_tree, TVI_ROOT, 0);
  return 0;
}
