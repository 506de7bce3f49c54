// libFuzzer target: the parametric definition interpreter on arbitrary bytes. The first byte picks
// the mode (odd: read the handed-over values first); the rest up to the first NUL byte is the
// definition file, what follows it pelmar.ret. Each input runs on a fresh drawing with an empty
// input stream, so every prompt is cancelled. Nothing may crash, hang, leak, or make an entity
// with a coordinate that is not finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "pdf_interp.h"

namespace {

std::string TempFolder() {
  resbuf rb;
  std::string dir = tvxfuzz::Folder();
  if (acedGetVar(L"TEMPPREFIX", &rb) == RTNORM && rb.restype == RTSTR) {
    dir = tvx_to_posix(rb.resval.rstring);
    acutDelString(rb.resval.rstring);
  }
  return dir;
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void CheckFinite(AcDbEntity* e) {
  AcDbExtents ext;
  if (e->getGeomExtents(ext) != Acad::eOk) return;
  for (double v : {ext.minPoint().x, ext.minPoint().y, ext.maxPoint().x, ext.maxPoint().y})
    if (!std::isfinite(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    tvxfuzz::OpenDrawing();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const wchar_t* mode = (data[0] & 1) ? L"1" : L"0";
  const std::uint8_t* rest = data + 1;
  std::size_t n = size - 1;
  const void* nul = n ? std::memchr(rest, 0, n) : nullptr;
  std::size_t fileSize = nul ? static_cast<const std::uint8_t*>(nul) - rest : n;
  std::wstring path = tvxfuzz::WriteInput("t.pdf", rest, fileSize);
  std::string ret = TempFolder() + "/pelmar.ret";
  if (nul)
    Write(ret, rest + fileSize + 1, n - fileSize - 1);
  else
    std::remove(ret.c_str());

  __lsan_disable();
  if (AcApDocument* doc = acDocManager->curDocument()) tvx_doc_close(doc);
  tvx_doc_new();
  __lsan_enable();
  tvx_events_clear();
  Pdf_State().layer = L"0";
  Pdf_ParseFile(path.c_str(), mode);

  AcDbBlockTableRecord* ms = nullptr;
  AcDbDatabase* db = acDocManager->curDocument()->database();
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      CheckFinite(e);
      e->close();
    }
    delete it;
    ms->close();
  }
  tvx_transcript_clear();
  return 0;
}
