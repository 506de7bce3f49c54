p='/work/wt/h80/platform/mfc/ui_windows.cpp'; s=open(p).read()
old='''    } else if (h && a[0] == L"dblclick") {'''
new='''    } else if (h && (a[0] == L"mdown" || a[0] == L"mup")) {
      // The middle button: a press or a release, to the window that has the capture.
      HWND at = MouseTarget(h, &pt);
      WPARAM keys = HeldModifiers();
      bool down = a[0] == L"mdown";
      DeliverMouse(at, WM_MOUSEMOVE, keys | (down ? 0 : MK_MBUTTON), pt);
      if (IsWindow(at)) DeliverMouse(at, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, keys | (down ? MK_MBUTTON : 0), pt);
      done = true;
    } else if (h && a[0] == L"mdrag") {
      HWND at = MouseTarget(h, &pt);
      DeliverMouse(at, WM_MOUSEMOVE, HeldModifiers() | MK_MBUTTON, pt);
      done = true;
    } else if (h && a[0] == L"mdblclick") {
      HWND at = DeepestAt(h, &pt);
      WPARAM keys = HeldModifiers();
      const UINT seq[] = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP};
      for (UINT m : seq) {
        if (!IsWindow(at)) break;
        DeliverMouse(at, m, keys | (m == WM_MBUTTONUP ? 0 : MK_MBUTTON), pt);
      }
      done = true;
    } else if (h && a[0] == L"dblclick") {'''
assert old in s
s=s.replace(old,new,1)
old2='''  } else if (verb == L"key" && a.size() == 2'''
new2='''  } else if (verb == L"mouse" && a.size() == 4 && a[0] == L"wheel") {
    // ">> mouse wheel WINDOW X,Y DELTA": the wheel over a point of the window (client coordinates);
    // as on the host the message carries the cursor in screen coordinates and the delta in the high
    // word, and goes to the window under the cursor.
    POINT pt{};
    long delta = 0;
    HWND h = ParseClientPoint(a[2], &pt) && ParseLong(a[3], &delta) ? tvx_ui_find_window(a[1]) : nullptr;
    if (h) {
      HWND at = DeepestAt(h, &pt);
      POINT screen = pt;
      ClientToScreen(at, &screen);
      SetCursorPos(screen.x, screen.y);
      WPARAM w = MAKEWPARAM(static_cast<WORD>(HeldModifiers()), static_cast<WORD>(static_cast<short>(delta)));
      MSG m{at, WM_MOUSEWHEEL, w, MAKELPARAM(screen.x, screen.y), GetTickCount(), screen};
      if (!tvx_ui_filter_message(&m) && !tvx_filter_win_msg(&m) && !PreTranslate(&m)) DispatchMessageW(&m);
      tvx_pump_messages();
    }
    done = h != nullptr;
  } else if (verb == L"key" && a.size() == 2'''
assert old2 in s
s=s.replace(old2,new2,1)
s=s.replace('  } else if (verb == L"mouse") {', '  } else if (verb == L"mouse" && !(a.size() == 4 && a[0] == L"wheel")) {', 1)
open(p,'w').write(s)
