// The host application's automation object: a late-bound object model (GetIDsOfNames, then Invoke)
// over the host toolbar manager (host_toolbars.h) and the menu groups' pop-up menus.
//
//   Application   Visible (get/put, true at start), WindowState (get/put: 1 normal, 2 minimised,
//                 3 maximised), MenuGroups, Idle(count): the host's idle processing, only logged,
//                 ActiveDocument (the active document's object), Update (only counted)
//   Document      Name, AuditInfo(fix): only logged, Close([save changes[, file name]]): closes the
//                 document without saving (saving is not offered: E_NOTIMPL)
//   Members are numbered by their place (dispatch ids): Application Visible 1 ... Idle 4,
//   ActiveDocument 5, Update 24; Document Name 1, AuditInfo 43, Close 58. The places between
//   them hold no member.
//   MenuGroups    Count, Item(index or name)
//   MenuGroup     Name, Toolbars, Menus, Save(menu-file type): the toolbars go to the profile and
//                 the call is logged
//   Toolbars      Count, Item(index or name), Add(name), LargeButtons (get/put), Parent
//   Toolbar       Name, Count, Item(index), Visible (get/put), DockStatus (0 top, 1 bottom, 2 left,
//                 3 right, 4 floating), AddToolbarButton(index, name, help, macro[, flyout]),
//                 AddSeparator(index), Dock(side), Float(top, left, rows), Delete, Parent
//   ToolbarItem   Name, Macro, Index, Type (0 button, 1 separator), SetBitmaps(small, large),
//                 Delete, Parent
//   PopupMenus    Count, Item(index or name); PopupMenu: Name, Count, Item(index), OnMenuBar;
//                 PopupMenuItem: Label, Delete
//
// The groups are those of the toolbar manager in the order they first held a toolbar; "ACAD" is
// always there (first when no toolbar belongs to it). A missing member gives DISP_E_UNKNOWNNAME, a
// bad index DISP_E_BADINDEX (an item of a toolbar that no longer exists: E_FAIL), an argument of
// the wrong type DISP_E_TYPEMISMATCH. An index past the end in AddToolbarButton/AddSeparator
// appends. Add with a name the group already has gives E_INVALIDARG.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/oleauto.h"

// The application's dispatch interface (one object for the whole run), with a reference added
// when asked.
TVX_PLATFORM_API IDispatch* acedGetIDispatch(bool addRef);

// A test switch: called before every Invoke with the object's kind ("Application", "MenuGroups",
// "MenuGroup", "Toolbars", "Toolbar", "ToolbarItem", "PopupMenus", "PopupMenu", "PopupMenuItem") and
// the member's name; a failure code makes the call raise it (DISP_E_EXCEPTION with that scode in
// the exception information) without doing anything. Null switches it off.
using TvxAutomationFault = std::function<HRESULT(const std::wstring& kind, const std::wstring& member)>;
TVX_PLATFORM_API void tvx_automation_set_fault(TvxAutomationFault fault);

// The Save calls made so far, "<group>:<type>" each.
TVX_PLATFORM_API std::vector<std::wstring> tvx_automation_saves();

// The Idle calls made so far, their counts in order.
TVX_PLATFORM_API std::vector<long> tvx_automation_idle_calls();

// The AuditInfo calls made so far, "<document title>:fix" or ":report" each.
TVX_PLATFORM_API std::vector<std::wstring> tvx_automation_audits();
// How many Update calls were made.
TVX_PLATFORM_API int tvx_automation_updates();

// Pop-up menus of a menu group (the menu file's menus): appended with their item labels.
TVX_PLATFORM_API void tvx_host_menu_add(const std::wstring& group, const std::wstring& name, bool onMenuBar,
                                        const std::vector<std::wstring>& labels);
// The labels of a group's menu, empty when there is none.
TVX_PLATFORM_API std::vector<std::wstring> tvx_host_menu_labels(const std::wstring& group, const std::wstring& name);

// Back to the state at start: visible, normal window, no fault, no saves, no Idle, AuditInfo or
// Update calls, no pop-up menus (tests).
TVX_PLATFORM_API void tvx_automation_reset();
