// The open-dialog driver: a state machine over a small port to the host's file-open dialog, so
// that it runs against the real dialog on a worker thread and against a fake one in tests.
#pragma once

#include <atomic>
#include <string>

#include "host.h"

// What the driver does to windows. Handles are opaque to the driver.
class DrnDialogPort {
 public:
  virtual ~DrnDialogPort() = default;
  // The top-level file-open dialog owned by the host's main frame, or null.
  virtual HWND FindDialog() = 0;
  // Direct children in order; a child's control id and class; its first child.
  virtual std::vector<HWND> Children(HWND parent) = 0;
  virtual int ControlId(HWND w) = 0;
  virtual std::wstring ClassName(HWND w) = 0;
  virtual HWND FirstChild(HWND w) = 0;
  virtual bool IsVisible(HWND w) = 0;
  virtual std::wstring GetText(HWND w) = 0;  // at most 255 characters
  virtual void SetText(HWND w, const std::wstring& text) = 0;
  virtual void Focus(HWND w) = 0;
  virtual void Activate(HWND w) = 0;
  virtual void Post(HWND w, UINT msg, WPARAM wp, LPARAM lp) = 0;
  // Puts the driver's hook on the dialog (false when it is hooked already).
  virtual bool Hook(HWND dialog) = 0;
  virtual void Sleep(DWORD ms) = 0;
  virtual bool EscapeDown() = 0;
  virtual bool SetCurrentFolder(const std::wstring& folder) = 0;
  // Opens the file for attribute access and reads its size.
  virtual bool ProbeFile(const std::wstring& path) = 0;
  virtual void Print(const std::wstring& text) = 0;
};

// Shared between the driver and the hook on the dialog.
struct DrnHookShared {
  std::atomic<bool> ready{false};
  std::atomic<bool> stop{false};
  std::atomic<HWND> edit{nullptr};
  std::wstring retype;  // written before the driver can reach state 6
  void Reset() {
    ready = false;
    stop = false;
    edit = nullptr;
    retype.clear();
  }
};

constexpr UINT kDrnReadyMessage = WM_USER + 1048;

// The fetched path split at its last two backslashes.
struct DrnPathParts {
  std::wstring folder, name, lastFolder;
};
DrnPathParts Drn_SplitPath(const std::wstring& path);
// Whether the folder box's text shows the fetched folder (state 2's test).
bool Drn_FolderShown(const std::wstring& boxText, const DrnPathParts& parts);

class DrnOpenDialogDriver {
 public:
  DrnOpenDialogDriver(DrnDialogPort& port, DrnHookShared& shared, std::wstring path, int sendType, int ovwFlags,
                      int stepDelay);
  // Runs until the end: 1 for Escape or the dialog gone, 0 after confirming.
  int Run();
  // One turn of the main loop: -1 to go on, else the result.
  int Turn();
  int state() const { return m_state; }
  int layout() const { return m_layout; }
  int sendType() const { return m_sendType; }

 private:
  bool FindLayout(HWND dialog, int layout);
  std::wstring Text() const;
  DrnDialogPort& m_port;
  DrnHookShared& m_shared;
  std::wstring m_path;
  DrnPathParts m_parts;
  int m_sendType, m_ovwFlags, m_delay;
  int m_state = 1, m_layout = -1;
  HWND m_dialog = nullptr, m_edit = nullptr, m_button = nullptr, m_folderBox = nullptr, m_nameCtl = nullptr;
};

// The hook's reaction to one message, before it goes on (the platform-free part of the hook).
void Drn_HookBefore(DrnHookShared& shared, DrnDialogPort& port, int ovwFlags, UINT msg, WPARAM wp);
void Drn_HookAfterDestroy(DrnHookShared& shared);
