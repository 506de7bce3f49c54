// The export callers find by name; it has the C name of the platform's C++ function, so this file
// sees no platform header.
int tvx_acblock_make_preview(void* db, const void* progress);

extern "C" __attribute__((visibility("default"))) int acdbMakeDrawingPreview(void* db, const void* progress) {
  return tvx_acblock_make_preview(db, progress);
}
