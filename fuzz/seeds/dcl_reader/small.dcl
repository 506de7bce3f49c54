ask : dialog { label = "q"; /* c */ : edit_box { key = "v"; width = 10.5; is_default = true; }
ok_cancel; }
