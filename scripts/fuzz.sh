#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each briefly (seconds per target: $1, default 20).
# Parallel jobs (the build, and the targets run side by side): $TVX_JOBS, default one per core.
# The mutations follow a fixed seed ($TVX_FUZZ_SEED, default 1), so that a run on a fresh checkout
# repeats the inputs a longer run here has tried first; TVX_FUZZ_SEED=0 takes a new seed each run,
# for exploring.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-20}"
seed="${TVX_FUZZ_SEED:-1}"
jobs="${TVX_JOBS:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTVX_BUILD_FUZZ=ON -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF >/dev/null
# target, seed folder, largest input
targets=(
  "fuzz_dxf_reader fuzz/corpus 65536"
  "fuzz_script fuzz/seeds/script 8192"
  "fuzz_script_text fuzz/seeds/script_text 8192"
  "fuzz_dcl_reader fuzz/seeds/dcl_reader 8192"
  "fuzz_calc fuzz/seeds/calc 1024"
  "fuzz_ini fuzz/seeds/ini 8192"
  "fuzz_reg_import fuzz/seeds/reg_import 8192"
  "fuzz_linetypes fuzz/seeds/linetypes 8192"
  "fuzz_slides fuzz/seeds/slides 4096"
  "fuzz_codepages fuzz/seeds/codepages 4096"
  "fuzz_toolbar_defs fuzz/seeds/toolbars 4096"
  "fuzz_button_bitmaps fuzz/seeds/button_bitmaps 4096"
  "fuzz_table_csv fuzz/seeds/table_csv 8192"
  "fuzz_previews fuzz/corpus 65536"
  "fuzz_pld_reader fuzz/corpus_pld 65536"
  "fuzz_fit_table fuzz/corpus_fit 4096"
  "fuzz_work_files fuzz/seeds/work_files 8192"
  "fuzz_frame_lists fuzz/seeds/frame_lists 8192"
  "fuzz_plot_catalogue fuzz/seeds/plot_catalogue 8192"
  "fuzz_plot_paper_value fuzz/seeds/plot_paper_value 1024"
  "fuzz_lin_headers fuzz/seeds/lin_headers 8192"
  "fuzz_symbols_links fuzz/seeds/symbols_links 4096"
  "fuzz_lv_settings_file fuzz/seeds/lv_settings_file 16384"
  "fuzz_lv_text_codes fuzz/seeds/lv_text_codes 4096"
  "fuzz_gear_calc fuzz/seeds/gear_calc 1024"
  "fuzz_editor_values fuzz/seeds/editor_values 1024"
  "fuzz_insymbol_answer fuzz/seeds/insymbol_answer 1024"
  "fuzz_mtext_plain fuzz/seeds/mtext_plain 4096"
  "fuzz_text_replace fuzz/seeds/text_replace 4096"
  "fuzz_txed_lines fuzz/seeds/txed_lines 8192"
  "fuzz_lin_file fuzz/seeds/lin_file 8192"
  "fuzz_hatch_patterns fuzz/seeds/hatch_patterns 8192"
  "fuzz_diesel fuzz/seeds/diesel 1024"
  "fuzz_cfg_values fuzz/seeds/cfg_values 4096"
  "fuzz_wide_file fuzz/seeds/wide_file 4096"
  "fuzz_images fuzz/seeds/images 16384"
  "fuzz_cst_model fuzz/seeds/cst_model 4096"
  "fuzz_cst_menu fuzz/seeds/cst_menu 8192"
  "fuzz_cst_toolbar_bitmap fuzz/seeds/cst_toolbar_bitmap 4096"
  "fuzz_xdata_records fuzz/seeds/xdata_records 4096"
  "fuzz_hub_registry fuzz/seeds/hub_registry 4096"
  "fuzz_cfg_regfile fuzz/seeds/cfg_regfile 16384"
  "fuzz_cfg_csv fuzz/seeds/cfg_csv 8192"
  "fuzz_file_headers fuzz/seeds/file_headers 1024"
  "fuzz_summary_stream fuzz/seeds/summary_stream 8192"
  "fuzz_preview_directory fuzz/seeds/preview_directory 65536"
  "fuzz_pdf_interpreter fuzz/seeds/pdf_interpreter 8192"
  "fuzz_geometry_text fuzz/seeds/geometry_text 1024"
  "fuzz_pmn_reader fuzz/seeds/pmn_reader 8192"
  "fuzz_pdf_variables fuzz/seeds/pdf_variables 8192"
  "fuzz_formula_checker fuzz/seeds/formula_checker 1024"
  "fuzz_slide_filter fuzz/seeds/slide_filter 4096"
  "fuzz_symbol_list fuzz/seeds/symbol_list 8192"
  "fuzz_library_import fuzz/seeds/library_import 8192"
  "fuzz_spline_facets fuzz/seeds/spline_facets 4096"
  "fuzz_drn_rows fuzz/seeds/drn_rows 4096"
  "fuzz_drn_assign_text fuzz/seeds/drn_assign_text 4096"
  "fuzz_dornel_script fuzz/seeds/dornel_script 4096"
  "fuzz_cnv_supportfiles fuzz/seeds/cnv_supportfiles 8192"
  "fuzz_cnv_rules fuzz/seeds/cnv_rules 8192"
  "fuzz_file_names fuzz/seeds/file_names 4096"
  "fuzz_legacy_remarks fuzz/seeds/legacy_remarks 4096"
  "fuzz_shell_idlist fuzz/seeds/shell_idlist 4096"
  "fuzz_dwg_preview fuzz/seeds/dwg_preview 65536"
  "fuzz_object_scale_stamps fuzz/seeds/object_scale_stamps 1024"
  "fuzz_settings_values fuzz/seeds/settings_values 2048"
  "fuzz_frame_texts fuzz/seeds/frame_texts 4096"
  "fuzz_cnv_dialog_rules fuzz/seeds/cnv_dialog_rules 8192"
  "fuzz_varnex_library fuzz/seeds/varnex_library 65536"
  "fuzz_registry_file fuzz/seeds/registry_file 65536"
  "fuzz_kestrun_answers fuzz/seeds/kestrun_answers 2048"
  "fuzz_batch_scripts fuzz/seeds/batch_scripts 4096"
)
names=()
for t in "${targets[@]}"; do names+=("${t%% *}"); done
cmake --build build-fuzz -j "$jobs" --target "${names[@]}"
mkdir -p build-fuzz/logs build-fuzz/findings
# One target: its whole libFuzzer log in a file, its summary (or, when it failed, its findings) in
# another that is shown once every target has run.
run_one() {
  local name seeds maxlen
  read -r name seeds maxlen <<<"$1"
  local corpus="build-fuzz/corpus/$name" log="build-fuzz/logs/$name.log" summary="build-fuzz/logs/$name.summary"
  mkdir -p "$corpus" && cp "$seeds"/* "$corpus"/
  if build-fuzz/fuzz/"$name" -max_total_time="$secs" -max_len="$maxlen" -timeout=60 -rss_limit_mb=2048 \
      -print_final_stats=1 -seed="$seed" -artifact_prefix=build-fuzz/findings/"$name"- "$corpus" >"$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$log" >"$summary" || tail -3 "$log" >"$summary"
  else
    { echo "FAILED"; grep -v -E '^#[0-9]+' "$log" | tail -80; } >"$summary"
    return 1
  fi
}
export -f run_one
export secs seed
# The targets run side by side, one per job; each is a single process.
failed=0
printf '%s\n' "${targets[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'run_one "$1"' _ {} || failed=1
for t in "${targets[@]}"; do
  name="${t%% *}"
  echo "== $name (${secs}s)"
  cat "build-fuzz/logs/$name.summary" 2>/dev/null || echo "FAILED: no summary"
done
exit "$failed"
