// The parts-information definition: which items a part carries (attribute tag, prompt, column
// title and width, cell alignment) and the display types (named column sets of the parts list).
// Each command or dialog builds one, loads it from the common settings, uses it and deletes it.
#pragma once

#include <memory>
#include <vector>

#include "host.h"

class CPartsInfoItem {
 public:
  CPartsInfoItem() = default;
  CPartsInfoItem(const CString& name, const CString& prompt, const CString& title, const CString& colWidth,
                 int textBase)
      : Name(name), Prompt(prompt), Title(title), ColWidth(colWidth), TextBase(textBase) {}

  CString GetName() const { return Name; }
  CString GetPrompt() const { return Prompt; }
  CString GetTitle() const { return Title; }
  CString GetColWidth() const { return ColWidth; }
  CString GetValue() const { return Value; }
  int GetTextBase() const { return TextBase; }
  void SetValue(const CString& value) { Value = value; }
  bool IsUsed() const { return Used; }
  void SetUsed(bool used) { Used = used; }
  bool IsName(const CString& name) const { return Name == name; }
  bool IsPrompt(const CString& prompt) const { return Prompt == prompt; }

  CString Name;  // attribute tag; empty for a computed column
  CString Prompt;
  CString Title;
  CString ColWidth;
  int TextBase = 1;
  CString Value;
  bool Used = false;
};

using CPartsItemList = std::vector<CPartsInfoItem*>;  // borrowed items, in order

class CPartsDisplayType {
 public:
  void Clear();
  // With items: the type lists every non-null one of them, in order.
  void Set(const CString& name, const CPartsItemList* items);

  CString Name;
  std::unique_ptr<CPartsItemList> Items;  // null when the type is empty
};

class CPartsInfoDef {
 public:
  CPartsInfoDef() = default;
  ~CPartsInfoDef();
  CPartsInfoDef(const CPartsInfoDef&) = delete;
  CPartsInfoDef& operator=(const CPartsInfoDef&) = delete;

  void LoadFromSettings();
  // 1 the built-in items, 2 one "Default" type with all items, 0 both (items first).
  void LoadDefaults(int mode);
  void GetNamedItems(CPartsItemList& out) const;
  void GetDisplayTypeNames(CStringArray& out) const;
  CPartsInfoItem* FindBalloonNoItem() const;
  // The balloon number as an integer (0 when it does not start with digits); -1 without the item
  // or with an empty value.
  int GetBalloonNoValue() const;

  std::vector<std::unique_ptr<CPartsInfoItem>> m_items;
  std::vector<std::unique_ptr<CPartsDisplayType>> m_types;
};
