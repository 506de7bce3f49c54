p='/work/wt/h80/platform/mfc/README.md'; s=open(p).read()
old='| `mouse move\\|left\\|right WINDOW X,Y` | the pointer at client coordinates of WINDOW: the deepest visible window there gets the move (a click: move, down, up) |\n'
assert old in s
new=old+'| `mouse mdown\\|mup\\|mdrag\\|mdblclick WINDOW X,Y` | the middle button at client coordinates of WINDOW (press, release, a move with it held, a double click: down, up, double click, up) |\n| `mouse wheel WINDOW X,Y DELTA` | the wheel over a client point of WINDOW: WM_MOUSEWHEEL to the window there, the delta in the high word of wParam, the cursor in screen coordinates |\n'
s=s.replace(old,new,1)
open(p,'w').write(s)
