// Editing the conversion dialog's rule tree: the entries that the condition and result dialogs
// report, the context menus with their enabling, deleting and clearing, the condition inversion,
// moving rules and settings, and copying dimension-variable results into the 寸法設定 section.
#include <vector>

#include "cnv_dialog.h"
#include "cnv_rules.h"
#include "cnv_seldlg.h"

namespace {

const TCHAR kCaption[] = L"ﾌｧｲﾙ変換ﾕｰﾃｨﾘﾃｨ";
const TCHAR kNoData[] = L"削除するﾃﾞｰﾀがありません";

// Sections 5 and 7 to 10 hold their entries directly under the section node (level 2, kind 3). The
// other sections hold settings at level 2 (kind 0), with conditions (kind 1) and results (kind 2)
// below them at level 3. Most commands here branch on this difference.
bool IsListSection(int section) { return section == 5 || (section >= 7 && section <= 10); }

bool Confirm(CWnd* owner, const CString& text) {
  return owner->MessageBox(text, kCaption, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

// The first field enclosed in "<" and ">"; empty when there is none.
CString FirstAngleField(const CString& text) {
  // In "<DIMBLK> を <DOT> に変更する" the brackets are at 0 and 7, so Mid(1, 6) gives DIMBLK. For
  // dimension entries the first field is therefore the variable, not its value.
  const int open = text.Find(L'<');
  if (open < 0) return CString();
  const int close = text.Find(L'>', open + 1);
  return close < 0 ? CString() : text.Mid(open + 1, close - open - 1);
}

TvxMenuItem Item(const TCHAR* text, UINT id) { return TvxMenuItem{text, id, 0, {}}; }
TvxMenuItem Separator() { return TvxMenuItem{}; }
TvxMenuItem Popup(const TCHAR* text, std::vector<TvxMenuItem> items) { return TvxMenuItem{text, 0, 0, std::move(items)}; }

}  // namespace

// ---- menus ----

void Tvx_RegisterCnvMenus(const std::wstring& module) {
  // Each menu is one outer popup, because PrepareItemMenu loads the menu and takes GetSubMenu(0).
  tvx_register_menu(module, 122, {Popup(L"設定", {Item(L"設定追加", 40001), Item(L"設定ｸﾘｱ", 40002)})});
  // The order inside menu 123 matters: PrepareItemMenu reaches the two "add" popups by their
  // positions 0 and 3. The ids matter too: OnTreeCommand subtracts 40020 or 40030 from them to get
  // the property number.
  tvx_register_menu(
      module, 123,
      {Popup(L"条件",
             {Popup(L"条件追加", {Item(L"画層...", 40021), Item(L"線種...", 40022), Item(L"色...", 40023),
                                  Item(L"字体...", 40024), Item(L"文字高さ...", 40025), Item(L"文字角度...", 40026),
                                  Item(L"文字幅高比...", 40027), Item(L"寸法設定...", 40028),
                                  Item(L"文字リスト一致...", 40029)}),
              Item(L"条件ｸﾘｱ", 40003), Separator(),
              Popup(L"変換結果追加", {Item(L"画層...", 40031), Item(L"線種...", 40032), Item(L"色...", 40033),
                                      Item(L"字体...", 40034), Item(L"文字高さ...", 40035),
                                      Item(L"文字角度...", 40036), Item(L"文字幅高比...", 40037),
                                      Item(L"寸法設定...", 40038)}),
              Item(L"変換結果ｸﾘｱ", 40004), Separator(), Item(L"設定を削除", 40015)})});
  tvx_register_menu(module, 124,
                    {Popup(L"条件詳細", {Item(L"条件編集", 40011), Item(L"条件反転", 40018), Item(L"条件削除", 40012)})});
  tvx_register_menu(module, 125, {Popup(L"変換結果詳細", {Item(L"変換結果編集", 40013), Item(L"変換結果削除", 40014)})});
  tvx_register_menu(module, 132, {Popup(L"結果", {Item(L"変換結果追加", 40016), Item(L"変換結果ｸﾘｱ", 40017)})});
  tvx_register_menu(
      module, 141,
      {Popup(L"DUMMY", {Item(L"未使用ですが削除しないでください（ID値をﾘｿｰｽに明示するため作成）", 40019)})});
}

// Looks at the direct children only, which is enough because conditions and results sit directly
// below their setting.
bool CCnvDlg::HasChildOfKind(HTREEITEM parent, int kind) {
  for (HTREEITEM c = m_tree.GetChildItem(parent); c; c = m_tree.GetNextSiblingItem(c))
    if (ItemKind(c) == kind) return true;
  return false;
}

// Picks the menu by the selected item's section, level and kind, then greys or removes what does
// not apply there. The popup returned belongs to the caller's menu object, so that object must
// outlive its use. Null means there is nothing to show.
CMenu* CCnvDlg::PrepareItemMenu(CMenu& menu) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  const DWORD data = ItemData(selected);
  const int section = DataSection(data), level = DataLevel(data), kind = DataKind(data);
  if (section == 0) return nullptr;
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  const auto load = [&](UINT id) -> CMenu* { return menu.LoadMenu(id) ? menu.GetSubMenu(0) : nullptr; };
  if (IsListSection(section)) {
    // The section node gets the add and clear menu; an entry gets the edit and delete menu that it
    // shares with the results of a setting.
    CMenu* popup = load(level == 1 ? 132 : 125);
    if (!popup) return nullptr;
    if (level == 1 && !m_tree.ItemHasChildren(selected)) popup->EnableMenuItem(40017, MF_BYCOMMAND | MF_GRAYED);
    for (int i = 0; i < static_cast<int>(popup->GetMenuItemCount()); ++i) {
      CString text;
      popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      // List sections have no conditions, so the leading "変換結果" is cut from the captions: "変換結果編集"
      // becomes "編集". The length test keeps a caption of just those four characters from becoming
      // empty.
      if (text.GetLength() > 4 && text.Left(4) == L"変換結果") {
        const UINT id = popup->GetMenuItemID(i);
        // The present state is passed on with the new text; without it ModifyMenu would undo the
        // greying of 40017 done above.
        popup->ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | popup->GetMenuState(id, MF_BYCOMMAND), id,
                          text.Mid(4));
      }
    }
    return popup;
  }
  CMenu* popup = nullptr;
  if (level == 1) {
    popup = load(122);
    if (popup && !m_tree.ItemHasChildren(selected)) popup->EnableMenuItem(40002, MF_BYCOMMAND | MF_GRAYED);
  } else if (level == 2) {
    popup = load(123);
    if (!popup) return nullptr;
    // Positions in menu 123: 0 is the popup that adds conditions, 3 the one that adds results.
    // Adding or removing an item before them in the registration shifts these numbers.
    CMenu* conditions = popup->GetSubMenu(0);
    CMenu* results = popup->GetSubMenu(3);
    if (!HasChildOfKind(selected, 1)) popup->EnableMenuItem(40003, MF_BYCOMMAND | MF_GRAYED);
    if (!HasChildOfKind(selected, 2)) popup->EnableMenuItem(40004, MF_BYCOMMAND | MF_GRAYED);
    // Text height, angle, width ratio and the text list are offered in section 1 only.
    if (section != 1) {
      for (UINT id : {40025u, 40026u, 40027u, 40029u}) conditions->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
      for (UINT id : {40035u, 40036u, 40037u}) results->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    }
    // In section 6 a setting starts with its layer condition. While the setting is empty, only
    // that condition can be added; once it exists, a second one is greyed.
    if (section == 6) {
      if (m_tree.ItemHasChildren(selected)) {
        for (HTREEITEM c = m_tree.GetChildItem(selected); c; c = m_tree.GetNextSiblingItem(c))
          if (ItemKind(c) == 1 && ItemProperty(c) == 1) conditions->EnableMenuItem(40021, MF_BYCOMMAND | MF_GRAYED);
      } else {
        conditions->EnableMenuItem(40022, MF_BYCOMMAND | MF_GRAYED);
        conditions->EnableMenuItem(40023, MF_BYCOMMAND | MF_GRAYED);
        // A popup has no command id, so it can only be greyed by its position.
        popup->EnableMenuItem(3, MF_BYPOSITION | MF_GRAYED);
      }
      conditions->DeleteMenu(40024, MF_BYCOMMAND);
      results->DeleteMenu(40034, MF_BYCOMMAND);
    }
    if (section != 2) {
      conditions->DeleteMenu(40028, MF_BYCOMMAND);
      results->DeleteMenu(40038, MF_BYCOMMAND);
    }
    if (section == 6) results->DeleteMenu(40031, MF_BYCOMMAND);
  } else if (level == 3) {
    popup = load(kind == 1 ? 124 : 125);
    // The layer condition that a section 6 setting is built on can be edited from this menu, but
    // not inverted or deleted.
    if (popup && section == 6 && kind == 1 && DataProperty(data) == 1) {
      popup->EnableMenuItem(40018, MF_BYCOMMAND | MF_GRAYED);
      popup->EnableMenuItem(40012, MF_BYCOMMAND | MF_GRAYED);
    }
  }
  // The copy command is offered for the same three cases that CopyToDimSection handles: the whole
  // of section 2, one setting, or a single dimension result (property 8).
  if (popup && section == 2 && (level < 3 || (kind == 2 && DataProperty(data) == 8))) {
    popup->AppendMenu(MF_SEPARATOR);
    popup->AppendMenu(MF_STRING, 40019, L"寸法設定にｺﾋﾟｰ");
  }
  return popup;
}

void CCnvDlg::ShowItemMenu(CPoint screen) {
  if (ItemSection(m_tree.GetSelectedItem()) == 0) {
    MessageBox(L"ﾂﾘｰの中から追加したい項目を選択してください", kCaption, MB_OK);
    m_tree.SetFocus();
    return;
  }
  // The menu is a local object: TrackPopupMenu returns only after the popup has closed, and the
  // chosen command arrives at this dialog as WM_COMMAND.
  CMenu menu;
  if (CMenu* popup = PrepareItemMenu(menu))
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

// ---- entries ----

HTREEITEM CCnvDlg::InsertInSetting(HTREEITEM setting, const CString& text, int kind) {
  // Keeps conditions ahead of results within a setting. A result goes to the end; a condition goes
  // after the last of the leading conditions, or first when there is none. With children
  // condition, condition, result, a new condition becomes the third.
  HTREEITEM after = TVI_LAST;
  if (kind == 1) {
    after = TVI_FIRST;
    for (HTREEITEM c = m_tree.GetChildItem(setting); c && ItemKind(c) == 1; c = m_tree.GetNextSiblingItem(c)) after = c;
  }
  // Images 12 and 13 mark conditions and results. The new item has no data yet: the caller must
  // set it, or the next insertion will not recognise it as a condition.
  return m_tree.InsertItem(text, 11 + kind, 11 + kind, setting, after);
}

// The tree selection decides the target: a selected entry is overwritten, a selected setting gets
// a new child. Empty values, unknown properties and other kinds are ignored.
void CCnvDlg::PutPropertyEntry(int property, int kind, const CString& value) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  const TCHAR* name = CnvRuleKeyName(property);
  if (!selected || value.IsEmpty() || !name || (kind != 1 && kind != 2)) return;
  const int level = ItemLevel(selected);
  CString text;
  text.Format(kind == 1 ? L"%s が <%s> のとき" : L"%s を <%s> に変更する", name, (LPCTSTR)value);
  HTREEITEM item = nullptr;
  if (level == 3) {
    item = selected;
    m_tree.SetItemText(item, text);
  } else if (level == 2 && ItemKind(selected) == 0) {
    item = InsertInSetting(selected, text, kind);
  }
  if (!item) return;
  // The sense is set back to 1 because the text was rebuilt without "以外"; text and sense have to
  // agree for InvertCondition to work.
  m_tree.SetItemData(item, MakeData(ItemSection(selected), 3, kind, 1, property));
  m_tree.EnsureVisible(item);
  // The new entry becomes the selection, so a further call would overwrite it instead of adding
  // another.
  m_tree.SelectItem(item);
}

// The text with "以外" before its marker (sense 1), or without the two characters before it
// (sense 2); unchanged without a marker.
CString CnvToggleNegation(const CString& text, int sense) {
  const int a = text.Find(L"かつ"), b = text.Find(L"のとき");
  // The later of the two markers counts; when both are missing this is -1 and the text is returned
  // as it is.
  const int marker = a < b ? b : a;
  if (marker < 0) return text;
  const CString before = text.Left(marker), rest = text.Mid(marker);
  // With sense 1, "色 が <1> のとき" has its marker at 8 and becomes "色 が <1> 以外のとき". With sense 2 the
  // two characters of "以外" before the marker, now at 10, are dropped again.
  if (sense == 1) return before + L"以外" + rest;
  return before.Left(before.GetLength() >= 2 ? before.GetLength() - 2 : 0) + rest;
}

// Serves section 2, where entries belong to a setting, and section 5, where they are listed
// directly. Unlike PutPropertyEntry it leaves the selection alone, so with a setting or the
// section node selected, repeated calls add one entry each.
void CCnvDlg::PutDimVarEntry(int kind, const CString& variable, const CString& value) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected || variable.IsEmpty() || value.IsEmpty()) return;
  CString text;
  text.Format(kind == 1 ? L"<%s> が <%s> のとき" : L"<%s> を <%s> に変更する", (LPCTSTR)variable, (LPCTSTR)value);
  const int section = ItemSection(selected), level = ItemLevel(selected);
  HTREEITEM item = nullptr;
  if (section == 2) {
    if (level == 2 && ItemKind(selected) == 0 && (kind == 1 || kind == 2)) {
      item = InsertInSetting(selected, text, kind);
      m_tree.SetItemData(item, MakeData(2, 3, kind, 1, 8));
    } else if (level == 3) {
      item = selected;
      // The item data stays as it was, including an inverted sense. The rebuilt text is always the
      // plain form, so "以外" has to be put in again when the sense is 2.
      m_tree.SetItemText(item, ItemSense(item) == 2 ? CnvToggleNegation(text, 1) : text);
    }
  } else if (section == 5) {
    // With the section node selected the entry is appended; with an entry selected that entry is
    // replaced.
    item = level == 1 ? m_tree.InsertItem(text, 14, 14, selected, TVI_LAST) : selected;
    if (level != 1) m_tree.SetItemText(item, text);
    m_tree.SetItemData(item, MakeData(5, 2, 3, 1, 51));
  }
  if (item) m_tree.EnsureVisible(item);
}

// Shared by the list sections 7 to 10: appends below the section node or overwrites the selected
// entry. If the selection is not in the expected section, nothing is written.
void CCnvDlg::PutSectionEntry(int section, int property, const CString& text) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected || ItemSection(selected) != section) return;
  HTREEITEM item = selected;
  if (ItemLevel(selected) == 1)
    item = m_tree.InsertItem(text, 14, 14, selected, TVI_LAST);
  else
    m_tree.SetItemText(item, text);
  m_tree.SetItemData(item, MakeData(section, 2, 3, 1, property));
  m_tree.EnsureVisible(item);
}

void CCnvDlg::PutLayerEntry(const CString& layer, const CString& colour, const CString& linetype) {
  // All three values are required; a partly filled layer definition adds no entry.
  if (layer.IsEmpty() || colour.IsEmpty() || linetype.IsEmpty()) return;
  CString text;
  text.Format(L"<%s> を <%s, %s> で作成", (LPCTSTR)layer, (LPCTSTR)colour, (LPCTSTR)linetype);
  PutSectionEntry(7, 52, text);
}

void CCnvDlg::PutLinetypeEntry(const CString& file, const CString& linetype) {
  if (file.IsEmpty() || linetype.IsEmpty()) return;
  CString text;
  text.Format(L"<%s> をﾛｰﾄﾞ（%s）", (LPCTSTR)linetype, (LPCTSTR)file);
  PutSectionEntry(8, 53, text);
}

void CCnvDlg::PutFontEntry(const CString& style, const CString& font, const CString& bigFont) {
  if (style.IsEmpty() || font.IsEmpty()) return;
  // The upper-case copy serves only the extension test; the entry keeps the font name as it was
  // given.
  CString upper = font;
  upper.MakeUpper();
  CString text;
  // A big font is recorded only together with an .SHX font. For any other font it is left out of
  // the text even when one was passed.
  if (upper.Right(4) == L".SHX" && !bigFont.IsEmpty())
    text.Format(L"<%s> を作成 （%s,%s）", (LPCTSTR)style, (LPCTSTR)font, (LPCTSTR)bigFont);
  else
    text.Format(L"<%s> を作成 （%s）", (LPCTSTR)style, (LPCTSTR)font);
  PutSectionEntry(9, 54, text);
}

void CCnvDlg::PutArrowEntry(const CString& arrow) {
  if (arrow.IsEmpty()) return;
  CString text;
  text.Format(L"<%s> をﾛｰﾄﾞ", (LPCTSTR)arrow);
  PutSectionEntry(10, 55, text);
}

// ---- tree commands ----

void CCnvDlg::InvertCondition() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  const int sense = ItemSense(selected);
  // Only conditions can be inverted; a sense of 0 means that the item carries none, as with a
  // setting node.
  if (!selected || ItemKind(selected) != 1 || sense == 0) {
    MessageBox(L"ﾂﾘｰの中から反転する条件を選択してください", kCaption, MB_OK);
    m_tree.SetFocus();
    return;
  }
  // The text is changed according to the old sense before the sense is switched between 1 and 2.
  // In the opposite order the wrong edit would be made.
  m_tree.SetItemText(selected, CnvToggleNegation(m_tree.GetItemText(selected), sense));
  SetItemFields(selected, -1, -1, -1, sense == 1 ? 2 : 1, -1);
}

// Copies text, images, item data and the whole subtree, with the children in their order. The
// expanded state is not carried over, so MoveItem expands the copy itself.
HTREEITEM CCnvDlg::CopyTreeItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
  int image = 0, selectedImage = 0;
  m_tree.GetItemImage(item, image, selectedImage);
  HTREEITEM copy = m_tree.InsertItem(m_tree.GetItemText(item), image, selectedImage, parent, after);
  if (!copy) return nullptr;
  m_tree.SetItemData(copy, m_tree.GetItemData(item));
  for (HTREEITEM c = m_tree.GetChildItem(item); c; c = m_tree.GetNextSiblingItem(c)) CopyTreeItem(c, copy, TVI_LAST);
  return copy;
}

// Moves by copying the item with its subtree to the new place and deleting the original. Handles
// to the moved items are invalid afterwards.
void CCnvDlg::MoveItem(bool up) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  const DWORD data = ItemData(selected);
  const int section = DataSection(data), level = DataLevel(data);
  if (!data || IsListSection(section) || section < 1 || section > 6 || (level != 2 && level != 3)) {
    MessageBox(L"現在選択中の項目は移動できません", kCaption, MB_OK);
    return;
  }
  HTREEITEM neighbour = up ? m_tree.GetPrevSiblingItem(selected) : m_tree.GetNextSiblingItem(selected);
  if (!neighbour) return;
  // An entry may not pass one of another kind, which preserves the order of conditions before
  // results that InsertInSetting relies on.
  if (level == 3 && ItemKind(neighbour) != DataKind(data)) return;
  HTREEITEM parent = m_tree.GetParentItem(selected);
  HTREEITEM after = neighbour;
  if (up) {
    // Insertion is always "after" some item, so moving up needs the one before the neighbour. In
    // A, B, C, moving C up inserts after A; moving B up finds nothing before A and uses TVI_FIRST.
    after = m_tree.GetPrevSiblingItem(neighbour);
    if (!after) after = TVI_FIRST;
  }
  m_tree.SetRedraw(FALSE);
  HTREEITEM copy = CopyTreeItem(selected, parent, after);
  m_tree.DeleteItem(selected);
  if (copy) {
    m_tree.Expand(copy, TVE_EXPAND);
    m_tree.SelectItem(copy);
  }
  m_tree.SetRedraw(TRUE);
}

void CCnvDlg::RemoveSameDimEntries(HTREEITEM dimSection, const CString& text) {
  // The variable name alone decides, without regard to case; the values may differ.
  const CString variable = FirstAngleField(text);
  int removed = 0;
  // One call removes at most eight matching entries.
  for (HTREEITEM c = m_tree.GetChildItem(dimSection); c && removed < 8;) {
    // The next sibling is fetched first, because the handle of a deleted item can no longer be
    // used to go on.
    HTREEITEM next = m_tree.GetNextSiblingItem(c);
    if (FirstAngleField(m_tree.GetItemText(c)).CompareNoCase(variable) == 0) {
      m_tree.DeleteItem(c);
      ++removed;
    }
    c = next;
  }
}

// Gathers the dimension results of the selection and appends them to section 5, replacing entries
// there for the same variable. The texts need no conversion, as PutDimVarEntry words results and
// section 5 entries alike.
void CCnvDlg::CopyToDimSection() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (ItemSection(selected) != 2) return;
  HTREEITEM target = SectionItem(5);
  if (!target) return;
  std::vector<HTREEITEM> entries;
  const auto collect = [&](HTREEITEM setting) {
    for (HTREEITEM c = m_tree.GetChildItem(setting); c; c = m_tree.GetNextSiblingItem(c))
      if (ItemKind(c) == 2 && ItemProperty(c) == 8) entries.push_back(c);
  };
  switch (ItemLevel(selected)) {
    case 1:
      for (HTREEITEM s = m_tree.GetChildItem(selected); s; s = m_tree.GetNextSiblingItem(s)) collect(s);
      break;
    case 2: collect(selected); break;
    case 3:
      if (ItemKind(selected) == 2 && ItemProperty(selected) == 8) entries.push_back(selected);
      break;
    default: break;
  }
  for (HTREEITEM entry : entries) {
    const CString text = m_tree.GetItemText(entry);
    // This runs before each insertion, so when two settings change the same variable, the one
    // further down the tree wins.
    RemoveSameDimEntries(target, text);
    int image = 0, selectedImage = 0;
    m_tree.GetItemImage(entry, image, selectedImage);
    HTREEITEM copy = m_tree.InsertItem(text, image, selectedImage, target, TVI_LAST);
    // The copy needs data of its own: in section 5 it is a level 2 list entry (kind 3, property
    // 51), no longer a level 3 result.
    m_tree.SetItemData(copy, MakeData(5, 2, 3, 1, 51));
  }
  m_tree.Expand(target, TVE_EXPAND);
}

void CCnvDlg::DeleteSelectedEntry(UINT command) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected) return;
  const int kind = ItemKind(selected);
  // The command must match the kind of the entry, so "delete condition" cannot remove a result.
  // List entries (kind 3) accept either command.
  if (!((kind == 1 && command == 40012) || (kind == 2 && command == 40014) || kind == 3)) return;
  // The new selection is chosen while the item still exists: the next sibling, else the previous
  // one, else the parent.
  HTREEITEM next = m_tree.GetNextSiblingItem(selected);
  if (!next) next = m_tree.GetPrevSiblingItem(selected);
  if (!next) next = m_tree.GetParentItem(selected);
  m_tree.DeleteItem(selected);
  if (next) m_tree.SelectItem(next);
}

// Returns true for every command that belongs to the tree, even when the selection does not suit
// it and nothing happens; false leaves the id to the caller.
bool CCnvDlg::OnTreeCommand(UINT id) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  const DWORD data = ItemData(selected);
  const int section = DataSection(data), level = DataLevel(data), kind = DataKind(data);
  switch (id) {
    case 1021: {
      if (!selected || section == 0) {
        MessageBox(L"ﾂﾘｰの中から追加したい項目を選択してください", kCaption, MB_OK);
        m_tree.SetFocus();
      } else if (kind == 1 || kind == 2 || (kind == 3 && section != 10)) {
        PostMessage(WM_COMMAND, 40011, 0);
      } else {
        CRect button;
        GetDlgItem(1021)->GetWindowRect(&button);
        ShowItemMenu(CPoint(button.left, button.bottom - 2));
      }
      return true;
    }
    case 1022: {
      // The delete button becomes the command that fits the selection. In a list section that is
      // clearing for the section node, else deleting the entry; elsewhere, clearing for the
      // section node, deleting a setting, or deleting a condition or result.
      UINT command = 0;
      if (selected && section != 0) {
        if (IsListSection(section))
          command = level == 1 ? 40017 : 40014;
        else
          command = level == 1 ? 40002 : level == 2 ? 40015 : kind == 1 ? 40012 : 40014;
      }
      if (command)
        PostMessage(WM_COMMAND, command, 0);
      else
        m_tree.SetFocus();
      return true;
    }
    case 1025:
    case 40018: InvertCondition(); return true;
    case 1027:
    case 1028: MoveItem(id == 1027); return true;
    case 40001: {
      if (level != 1 || IsListSection(section)) return true;
      int children = 0;
      for (HTREEITEM c = m_tree.GetChildItem(selected); c; c = m_tree.GetNextSiblingItem(c)) ++children;
      CString label;
      // The number is the count of settings plus one, so three settings are followed by 設定4. It is
      // a label, not a key, and does not change when settings are moved.
      label.Format(L"設定%d", children + 1);
      HTREEITEM setting = m_tree.InsertItem(label, 11, 11, selected, TVI_LAST);
      m_tree.SetItemData(setting, MakeData(section, 2, 0, 0, 0));
      m_tree.EnsureVisible(setting);
      m_tree.SelectItem(setting);
      return true;
    }
    case 40002: {
      if (level != 1) return true;
      if (!m_tree.ItemHasChildren(selected)) {
        MessageBox(kNoData, kCaption, MB_OK);
        return true;
      }
      CString ask;
      ask.Format(L"[%s] の設定をすべてｸﾘｱします.\nよろしいですか？", (LPCTSTR)m_tree.GetItemText(selected));
      if (!Confirm(this, ask)) return true;
      while (HTREEITEM c = m_tree.GetChildItem(selected)) m_tree.DeleteItem(c);
      return true;
    }
    case 40003:
    case 40004: {
      if (level != 2 || kind != 0) return true;
      const int wanted = id == 40003 ? 1 : 2;
      if (!HasChildOfKind(selected, wanted)) {
        MessageBox(kNoData, kCaption, MB_OK);
        return true;
      }
      CString ask;
      ask.Format(L"[%s] の%sをすべてｸﾘｱします.\nよろしいですか？", (LPCTSTR)m_tree.GetItemText(selected),
                 wanted == 1 ? L"条件" : L"変換結果");
      if (!Confirm(this, ask)) return true;
      for (HTREEITEM c = m_tree.GetChildItem(selected); c;) {
        HTREEITEM next = m_tree.GetNextSiblingItem(c);
        // Clearing the conditions of a section 6 setting spares its layer condition, in line with
        // the menu that greys its deletion.
        if (ItemKind(c) == wanted && !(section == 6 && ItemProperty(c) == 1)) m_tree.DeleteItem(c);
        c = next;
      }
      return true;
    }
    case 40012:
    case 40014: DeleteSelectedEntry(id); return true;
    case 40015: {
      if (level != 2 || kind != 0) return true;
      CString ask;
      ask.Format(L"[%s] を削除します.\nよろしいですか？", (LPCTSTR)m_tree.GetItemText(selected));
      if (Confirm(this, ask)) m_tree.DeleteItem(selected);
      return true;
    }
    case 40017: {
      if (!selected || !m_tree.ItemHasChildren(selected)) return true;
      CString ask;
      ask.Format(L"[%s] に含まれる項目をすべて削除します.\nよろしいですか？", (LPCTSTR)m_tree.GetItemText(selected));
      if (!Confirm(this, ask)) return true;
      while (HTREEITEM c = m_tree.GetChildItem(selected)) m_tree.DeleteItem(c);
      return true;
    }
    case 40019: CopyToDimSection(); return true;
    case 40016:
      // Section 5 goes to the dimension dialog with kind 3, since OpenSectionDialog has no slot
      // for it.
      if (level == 1 && section == 5)
        OpenDimDialog(3, 1, CString());
      else if (level == 1)
        OpenSectionDialog(section, CString());
      return true;
    case 40028:
    case 40038: {
      if (level != 2 || kind != 0) return true;
      OpenDimDialog(id == 40028 ? 1 : 2, section == 5 ? 1 : 0, CString());
      return true;
    }
    case 40011:
    case 40013:
      // Dimension entries are tested first: those of section 5 are also kind 3 and would otherwise
      // reach OpenSectionDialog, which ignores that section.
      if (section == 5 || (section == 2 && DataProperty(data) == 8)) {
        OpenDimDialog(kind, 1, m_tree.GetItemText(selected));
        return true;
      }
      if (kind == 3) {
        OpenSectionDialog(section, m_tree.GetItemText(selected));
        return true;
      }
      // Dimension entries have a dialog of their own.
      if (kind != 0 && DataProperty(data) != 0 && !IsListSection(section) && !(section == 2 && DataProperty(data) == 8))
        OpenValueDialog(section, DataProperty(data), kind, m_tree.GetItemText(selected));
      return true;
    default:
      // These commands add to a setting, so level 2 and kind 0 are required. 40028 and 40038 are
      // missing from the ranges because they have a case of their own.
      if (((id >= 40021 && id <= 40027) || id == 40029 || (id >= 40031 && id <= 40037)) && level == 2 && kind == 0) {
        const bool condition = id < 40030;
        // The property number lies in the id: 40023 gives property 3 as a condition, 40033 gives
        // property 3 as a result.
        OpenValueDialog(section, static_cast<int>(id - (condition ? 40020 : 40030)), condition ? 1 : 2, CString());
        return true;
      }
      return false;
  }
}

void CCnvDlg::OpenValueDialog(int section, int property, int kind, const CString& text) {
  if (m_pSlots[0]) return;  // one dialog per class
  Tvx_EnsureSelTemplates();
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  auto* dialog = new CSelDlg(this, section, property, kind, text);
  // Set before Create, because OnInitDialog runs inside Create and could not see a value assigned
  // later.
  dialog->m_strListFolder = m_strCfgFolder;
  // The slot is filled before Create, so it is already set while the dialog initialises. If Create
  // fails, the slot is emptied and the dialog deleted here, which allows another attempt.
  m_pSlots[0] = dialog;
  if (!dialog->Create(CSelDlg::IDD, acedGetAcadFrame())) {
    m_pSlots[0] = nullptr;
    delete dialog;
  }
}

void CCnvDlg::OpenDimDialog(int kind, int listAll, const CString& text) {
  if (m_pSlots[4]) return;
  Tvx_EnsureSelTemplates();
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  auto* dialog = new CSelDim(this, kind, listAll, text);
  m_pSlots[4] = dialog;
  if (!dialog->Create(CSelDim::IDD, acedGetAcadFrame())) {
    m_pSlots[4] = nullptr;
    delete dialog;
  }
}

void CCnvDlg::OpenSectionDialog(int section, const CString& text) {
  // Slots 0 and 4 belong to the value and dimension dialogs. A section without a dialog here gives
  // -1 and is ignored, so the final else below can only be section 8.
  const int slot = section == 7 ? 1 : section == 8 ? 2 : section == 9 ? 3 : section == 10 ? 5 : -1;
  if (slot < 0 || m_pSlots[slot]) return;
  Tvx_EnsureSelTemplates();
  CAcModuleResourceOverride resources(Tvx_CnvInstance());
  CSelBase* dialog = nullptr;
  UINT templateId = 0;
  if (section == 7) {
    dialog = new CSelLay(this, text);
    templateId = CSelLay::IDD;
  } else if (section == 9) {
    dialog = new CSelFont(this, text);
    templateId = CSelFont::IDD;
  } else if (section == 10) {
    dialog = new CSelArw(this, text);
    templateId = CSelArw::IDD;
  } else {
    dialog = new CSelLine(this, text);
    templateId = CSelLine::IDD;
  }
  m_pSlots[slot] = dialog;
  if (!dialog->Create(templateId, acedGetAcadFrame())) {
    m_pSlots[slot] = nullptr;
    delete dialog;
  }
}

BOOL CCnvDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->idFrom != 1218 || header->code != NM_RCLICK) return FALSE;
  CPoint cursor;
  GetCursorPos(&cursor);
  // Two forms of the same point are needed: HitTest expects client coordinates of the tree, the
  // menu screen coordinates.
  CPoint client = cursor;
  m_tree.ScreenToClient(&client);
  UINT flags = 0;
  // A right click does not by itself move the selection in a tree control, while the menu and its
  // commands work on the selected item. A click beside the items keeps the previous selection.
  if (HTREEITEM hit = m_tree.HitTest(client, &flags)) m_tree.SelectItem(hit);
  ShowItemMenu(cursor);
  // A nonzero result tells the tree control to skip its default handling of the right click.
  if (result) *result = TRUE;
  (void)wParam;
  return TRUE;
}
