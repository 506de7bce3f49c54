// The picture libraries (cairo, pango) are loaded when a picture is first drawn, not with the
// program: a run that draws none (opening and saving a drawing, most scripts) maps neither them nor
// the thirty-odd libraries they bring, a quarter of the bare program's memory. The files that draw
// include this after <cairo.h> (and <pango/pangocairo.h>), and are compiled alone (cmake/alone.cmake):
// their calls go through the tables below.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include "win/wintypes.h"

// Lets drawing code keep writing plain cairo and pango calls while those calls run through tables
// of function pointers filled at run time. Each X list names the functions once: expanded with
// TVX_GUI_LIBS_MEMBER it declares a table's members, and the loader expands it again to look each
// name up. The defines at the end then turn a plain call into one through the table, and the first
// such call loads the library. A function newly drawn with needs its name in the list and a define
// below. The defines must stay after the tables, whose members need the plain names.
#define TVX_CAIRO_CALLS(X)                                                                                   \
  X(cairo_arc) X(cairo_arc_negative) X(cairo_clip) X(cairo_close_path) X(cairo_copy_path_flat)               \
  X(cairo_create) X(cairo_destroy) X(cairo_fill) X(cairo_fill_preserve) X(cairo_font_options_create)         \
  X(cairo_font_options_destroy) X(cairo_font_options_set_hint_metrics) X(cairo_font_options_set_hint_style)  \
  X(cairo_format_stride_for_width) X(cairo_get_current_point) X(cairo_get_scaled_font) X(cairo_get_source)   \
  X(cairo_glyph_free) X(cairo_image_surface_create) X(cairo_image_surface_create_for_data)                   \
  X(cairo_image_surface_create_from_png_stream) X(cairo_image_surface_get_data)                              \
  X(cairo_image_surface_get_format) X(cairo_image_surface_get_height) X(cairo_image_surface_get_stride)      \
  X(cairo_image_surface_get_width) X(cairo_line_to) X(cairo_move_to) X(cairo_new_path) X(cairo_paint)        \
  X(cairo_path_destroy) X(cairo_pattern_set_filter) X(cairo_pdf_surface_create)                              \
  X(cairo_pdf_surface_create_for_stream)                                                                     \
  X(cairo_recording_surface_create) X(cairo_rectangle) X(cairo_restore) X(cairo_rotate) X(cairo_save)        \
  X(cairo_scale) X(cairo_scaled_font_text_to_glyphs) X(cairo_select_font_face) X(cairo_set_dash)             \
  X(cairo_set_fill_rule) X(cairo_set_font_options) X(cairo_set_font_size) X(cairo_set_line_cap)              \
  X(cairo_set_line_join) X(cairo_set_line_width) X(cairo_set_operator) X(cairo_set_source_rgb)               \
  X(cairo_set_source_surface) X(cairo_set_tolerance) X(cairo_show_page) X(cairo_show_text) X(cairo_stroke)   \
  X(cairo_surface_destroy) X(cairo_surface_finish) X(cairo_surface_flush) X(cairo_surface_mark_dirty)        \
  X(cairo_surface_status) X(cairo_surface_write_to_png) X(cairo_surface_write_to_png_stream)                 \
  X(cairo_text_extents) X(cairo_text_path) X(cairo_translate)

// The same kind of list for pango, with gobject's unref among it. The last three names that create
// a font map, a context and a bare layout have no define below: the font set-up calls them through
// the table itself. A file that wants one of them by its plain name needs a define added first, or
// its call refers to the library directly.
#define TVX_PANGO_CALLS(X)                                                                                  \
  X(g_object_unref) X(pango_cairo_create_layout) X(pango_cairo_show_layout) X(pango_font_description_free)  \
  X(pango_font_description_from_string) X(pango_font_description_set_absolute_size)                         \
  X(pango_font_description_set_style) X(pango_font_description_set_weight) X(pango_layout_get_baseline)     \
  X(pango_layout_get_extents) X(pango_layout_set_font_description) X(pango_layout_set_text)             \
  X(pango_cairo_font_map_new) X(pango_cairo_font_map_set_default) X(pango_font_map_create_context)          \
  X(pango_layout_new)

// Makes one table member from one list entry: X(cairo_destroy) gives a pointer named cairo_destroy
// with the type of the function the library's header declares. Signatures are thus never written
// by hand, and a misspelt name fails to compile. The operand of decltype is not evaluated, so
// naming the function here makes no link to the library. The leading :: picks the global function,
// as the member has the same name.
#define TVX_GUI_LIBS_MEMBER(name) decltype(&::name) name;
// One pointer for each name in the list, in the list's order. The members have no initial values:
// tvxCairoCalls assigns them all before it hands the table out, as a const reference. Adding or
// moving a name shifts the members after it, so code that shares the table must be built with the
// same list.
struct TvxCairoCalls {
  TVX_CAIRO_CALLS(TVX_GUI_LIBS_MEMBER)
};
// Loads cairo on first use; a program without it stops with the reason.
TVX_PLATFORM_API const TvxCairoCalls& tvxCairoCalls();

#ifdef __PANGOCAIRO_H__
struct TvxPangoCalls {
  TVX_PANGO_CALLS(TVX_GUI_LIBS_MEMBER)
};
// Loads pango on the first call and returns the same table from then on; threads that arrive
// during the loading wait for it. It is apart from tvxCairoCalls so that drawing without a pango
// call does not ask for it. A missing library or a missing listed name ends the program, even if
// that one function would not have been called.
TVX_PLATFORM_API const TvxPangoCalls& tvxPangoCalls();
// The font map the start-up set up (tvxStartFontSetUp), handed to the first thread that draws a
// text and then to none: a font map serves one thread. Null when none was set up.
TVX_PLATFORM_API PangoFontMap* tvxTakeSetUpFontMap();
#endif

#include "mfc/font_setup.h"

#ifndef TVX_GUI_LIBS_LOADER
// From here a plain name stands for a table member: cairo_move_to(cr, 1, 2) becomes
// tvxCairoCalls().cairo_move_to(cr, 1, 2). The name inside its own replacement is not replaced
// again, so this does not recurse. To pass a function as a callback write its name without an
// ampersand, since &cairo_destroy would give the address of the table's member. The loader leaves
// these defines out, as its assignments would otherwise read calls.tvxCairoCalls().cairo_arc.
#define cairo_arc tvxCairoCalls().cairo_arc
#define cairo_arc_negative tvxCairoCalls().cairo_arc_negative
#define cairo_clip tvxCairoCalls().cairo_clip
#define cairo_close_path tvxCairoCalls().cairo_close_path
#define cairo_copy_path_flat tvxCairoCalls().cairo_copy_path_flat
#define cairo_create tvxCairoCalls().cairo_create
#define cairo_destroy tvxCairoCalls().cairo_destroy
#define cairo_fill tvxCairoCalls().cairo_fill
#define cairo_fill_preserve tvxCairoCalls().cairo_fill_preserve
#define cairo_font_options_create tvxCairoCalls().cairo_font_options_create
#define cairo_font_options_destroy tvxCairoCalls().cairo_font_options_destroy
#define cairo_font_options_set_hint_metrics tvxCairoCalls().cairo_font_options_set_hint_metrics
#define cairo_font_options_set_hint_style tvxCairoCalls().cairo_font_options_set_hint_style
#define cairo_format_stride_for_width tvxCairoCalls().cairo_format_stride_for_width
#define cairo_get_current_point tvxCairoCalls().cairo_get_current_point
#define cairo_get_scaled_font tvxCairoCalls().cairo_get_scaled_font
#define cairo_get_source tvxCairoCalls().cairo_get_source
#define cairo_glyph_free tvxCairoCalls().cairo_glyph_free
#define cairo_image_surface_create tvxCairoCalls().cairo_image_surface_create
#define cairo_image_surface_create_for_data tvxCairoCalls().cairo_image_surface_create_for_data
#define cairo_image_surface_create_from_png_stream tvxCairoCalls().cairo_image_surface_create_from_png_stream
#define cairo_image_surface_get_data tvxCairoCalls().cairo_image_surface_get_data
#define cairo_image_surface_get_format tvxCairoCalls().cairo_image_surface_get_format
#define cairo_image_surface_get_height tvxCairoCalls().cairo_image_surface_get_height
#define cairo_image_surface_get_stride tvxCairoCalls().cairo_image_surface_get_stride
#define cairo_image_surface_get_width tvxCairoCalls().cairo_image_surface_get_width
#define cairo_line_to tvxCairoCalls().cairo_line_to
#define cairo_move_to tvxCairoCalls().cairo_move_to
#define cairo_new_path tvxCairoCalls().cairo_new_path
#define cairo_paint tvxCairoCalls().cairo_paint
#define cairo_path_destroy tvxCairoCalls().cairo_path_destroy
#define cairo_pattern_set_filter tvxCairoCalls().cairo_pattern_set_filter
#define cairo_pdf_surface_create tvxCairoCalls().cairo_pdf_surface_create
#define cairo_pdf_surface_create_for_stream tvxCairoCalls().cairo_pdf_surface_create_for_stream
#define cairo_recording_surface_create tvxCairoCalls().cairo_recording_surface_create
#define cairo_rectangle tvxCairoCalls().cairo_rectangle
#define cairo_restore tvxCairoCalls().cairo_restore
#define cairo_rotate tvxCairoCalls().cairo_rotate
#define cairo_save tvxCairoCalls().cairo_save
#define cairo_scale tvxCairoCalls().cairo_scale
#define cairo_scaled_font_text_to_glyphs tvxCairoCalls().cairo_scaled_font_text_to_glyphs
#define cairo_select_font_face tvxCairoCalls().cairo_select_font_face
#define cairo_set_dash tvxCairoCalls().cairo_set_dash
#define cairo_set_fill_rule tvxCairoCalls().cairo_set_fill_rule
#define cairo_set_font_options tvxCairoCalls().cairo_set_font_options
#define cairo_set_font_size tvxCairoCalls().cairo_set_font_size
#define cairo_set_line_cap tvxCairoCalls().cairo_set_line_cap
#define cairo_set_line_join tvxCairoCalls().cairo_set_line_join
#define cairo_set_line_width tvxCairoCalls().cairo_set_line_width
#define cairo_set_operator tvxCairoCalls().cairo_set_operator
#define cairo_set_source_rgb tvxCairoCalls().cairo_set_source_rgb
#define cairo_set_source_surface tvxCairoCalls().cairo_set_source_surface
#define cairo_set_tolerance tvxCairoCalls().cairo_set_tolerance
#define cairo_show_page tvxCairoCalls().cairo_show_page
#define cairo_show_text tvxCairoCalls().cairo_show_text
#define cairo_stroke tvxCairoCalls().cairo_stroke
#define cairo_surface_destroy tvxCairoCalls().cairo_surface_destroy
#define cairo_surface_finish tvxCairoCalls().cairo_surface_finish
#define cairo_surface_flush tvxCairoCalls().cairo_surface_flush
#define cairo_surface_mark_dirty tvxCairoCalls().cairo_surface_mark_dirty
#define cairo_surface_status tvxCairoCalls().cairo_surface_status
#define cairo_surface_write_to_png tvxCairoCalls().cairo_surface_write_to_png
#define cairo_surface_write_to_png_stream tvxCairoCalls().cairo_surface_write_to_png_stream
#define cairo_text_extents tvxCairoCalls().cairo_text_extents
#define cairo_text_path tvxCairoCalls().cairo_text_path
#define cairo_translate tvxCairoCalls().cairo_translate
#ifdef __PANGOCAIRO_H__
// This catches every g_object_unref in a file that includes the header, whatever the object is, so
// the first one loads pango if nothing did before.
#define g_object_unref tvxPangoCalls().g_object_unref
#define pango_cairo_create_layout tvxPangoCalls().pango_cairo_create_layout
#define pango_cairo_show_layout tvxPangoCalls().pango_cairo_show_layout
#define pango_font_description_free tvxPangoCalls().pango_font_description_free
#define pango_font_description_from_string tvxPangoCalls().pango_font_description_from_string
#define pango_font_description_set_absolute_size tvxPangoCalls().pango_font_description_set_absolute_size
#define pango_font_description_set_style tvxPangoCalls().pango_font_description_set_style
#define pango_font_description_set_weight tvxPangoCalls().pango_font_description_set_weight
#define pango_layout_get_baseline tvxPangoCalls().pango_layout_get_baseline
#define pango_layout_get_extents tvxPangoCalls().pango_layout_get_extents
#define pango_layout_set_font_description tvxPangoCalls().pango_layout_set_font_description
#define pango_layout_set_text tvxPangoCalls().pango_layout_set_text
#define pango_cairo_font_map_set_default tvxPangoCalls().pango_cairo_font_map_set_default
#endif
#endif
