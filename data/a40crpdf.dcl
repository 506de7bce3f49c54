// Dialogs of the parametric-symbol authoring: the construction palettes and the one-line input.
// The program fills the picture tiles with the slides of a40crpdf and sets the input dialog's
// title, label and text.

a40_getst1 : dialog {
  key = "a40_getst1_dlg";
  label = "入力";
  : column {
    : text { key = "a40_gs1_txt_s1"; width = 40; }
    : edit_box { key = "a40_gs1_ebx_s1"; width = 40; }
  }
  ok_cancel;
}

a40_cirdef : dialog {
  label = "円の定義";
  : column {
    : row {
      : column {
        : image_button { key = "a40_cd_imbtn_pr"; width = 14; height = 6; }
        : text { label = "1"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_pp"; width = 14; height = 6; }
        : text { label = "2"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_ppr"; width = 14; height = 6; }
        : text { label = "3"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_per"; width = 14; height = 6; }
        : text { label = "4"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_eer"; width = 14; height = 6; }
        : text { label = "5"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_cd_imbtn_ppp"; width = 14; height = 6; }
        : text { label = "6"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_pe"; width = 14; height = 6; }
        : text { label = "7"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_ppe"; width = 14; height = 6; }
        : text { label = "8"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_pee"; width = 14; height = 6; }
        : text { label = "9"; }
      }
      : column {
        : image_button { key = "a40_cd_imbtn_eee"; width = 14; height = 6; }
        : text { label = "10"; }
      }
    }
    : button { key = "cancel"; label = "キャンセル"; is_cancel = true; }
  }
}

a40_strdef : dialog {
  label = "直線の定義";
  : column {
    : row {
      : column {
        : image_button { key = "a40_sd_imbtn_pa"; width = 14; height = 6; }
        : text { label = "1"; }
      }
      : column {
        : image_button { key = "a40_sd_imbtn_psa"; width = 14; height = 6; }
        : text { label = "2"; }
      }
      : column {
        : image_button { key = "a40_sd_imbtn_pp"; width = 14; height = 6; }
        : text { label = "3"; }
      }
      : column {
        : image_button { key = "a40_sd_imbtn_pc"; width = 14; height = 6; }
        : text { label = "4"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_sd_imbtn_cc"; width = 14; height = 6; }
        : text { label = "5"; }
      }
      : column {
        : image_button { key = "a40_sd_imbtn_ca"; width = 14; height = 6; }
        : text { label = "6"; }
      }
      : column {
        : image_button { key = "a40_sd_imbtn_ps"; width = 14; height = 6; }
        : text { label = "7"; }
      }
      : column {
        : image_button { key = "a40_sd_imbtn_sd"; width = 14; height = 6; }
        : text { label = "8"; }
      }
    }
    : button { key = "cancel"; label = "キャンセル"; is_cancel = true; }
  }
}

a40_pntdef : dialog {
  label = "点の定義";
  : column {
    : row {
      : column {
        : image_button { key = "a40_pd_imbtn_xy"; width = 14; height = 6; }
        : text { label = "1"; }
      }
      : column {
        : image_button { key = "a40_pd_imbtn_pxy"; width = 14; height = 6; }
        : text { label = "2"; }
      }
      : column {
        : image_button { key = "a40_pd_imbtn_ra"; width = 14; height = 6; }
        : text { label = "3"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_pd_imbtn_pra"; width = 14; height = 6; }
        : text { label = "4"; }
      }
      : column {
        : image_button { key = "a40_pd_imbtn_ee"; width = 14; height = 6; }
        : text { label = "5"; }
      }
      : column {
        : image_button { key = "a40_pd_imbtn_c"; width = 14; height = 6; }
        : text { label = "6"; }
      }
    }
    : button { key = "cancel"; label = "キャンセル"; is_cancel = true; }
  }
}

a40_vardef : dialog {
  label = "変数の定義";
  : column {
    : row {
      : column {
        : image_button { key = "a40_vd_imbtn_hor"; width = 14; height = 6; }
        : text { label = "1"; }
      }
      : column {
        : image_button { key = "a40_vd_imbtn_ver"; width = 14; height = 6; }
        : text { label = "2"; }
      }
      : column {
        : image_button { key = "a40_vd_imbtn_ali"; width = 14; height = 6; }
        : text { label = "3"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_vd_imbtn_an1"; width = 14; height = 6; }
        : text { label = "4"; }
      }
      : column {
        : image_button { key = "a40_vd_imbtn_an2"; width = 14; height = 6; }
        : text { label = "5"; }
      }
      : column {
        : image_button { key = "a40_vd_imbtn_rad"; width = 14; height = 6; }
        : text { label = "6"; }
      }
    }
    : row {
      : button { key = "a40_vd_btn_dim"; label = "7. 既存寸法"; }
      : button { key = "a40_vd_btn_del"; label = "8. 変数の取消"; }
      : button { key = "a40_vd_btn_sld"; label = "9. スライド登録"; }
    }
    : button { key = "cancel"; label = "キャンセル"; is_cancel = true; }
  }
}

a40_hojdef : dialog {
  label = "下書き線";
  : column {
    : row {
      : column {
        : image_button { key = "a40_hd_imbtn_1"; width = 14; height = 6; }
        : text { label = "1"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_2"; width = 14; height = 6; }
        : text { label = "2"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_3"; width = 14; height = 6; }
        : text { label = "3"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_4"; width = 14; height = 6; }
        : text { label = "4"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_5"; width = 14; height = 6; }
        : text { label = "5"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_6"; width = 14; height = 6; }
        : text { label = "6"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_hd_imbtn_7"; width = 14; height = 6; }
        : text { label = "7"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_8"; width = 14; height = 6; }
        : text { label = "8"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_9"; width = 14; height = 6; }
        : text { label = "9"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_a"; width = 14; height = 6; }
        : text { label = "A"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_b"; width = 14; height = 6; }
        : text { label = "B"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_c"; width = 14; height = 6; }
        : text { label = "C"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_hd_imbtn_d"; width = 14; height = 6; }
        : text { label = "D"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_e"; width = 14; height = 6; }
        : text { label = "E"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_f"; width = 14; height = 6; }
        : text { label = "F"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_g"; width = 14; height = 6; }
        : text { label = "G"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_h"; width = 14; height = 6; }
        : text { label = "H"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_i"; width = 14; height = 6; }
        : text { label = "I"; }
      }
    }
    : row {
      : column {
        : image_button { key = "a40_hd_imbtn_j"; width = 14; height = 6; }
        : text { label = "J"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_k"; width = 14; height = 6; }
        : text { label = "K"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_l"; width = 14; height = 6; }
        : text { label = "L"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_m"; width = 14; height = 6; }
        : text { label = "M"; }
      }
      : column {
        : image_button { key = "a40_hd_imbtn_n"; width = 14; height = 6; }
        : text { label = "N"; }
      }
    }
    : button { key = "cancel"; label = "キャンセル"; is_cancel = true; }
  }
}
