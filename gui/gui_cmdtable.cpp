/*
 * Turns the text of a running command into its number from a fixed table. The text comes from the
 * caller or from CMDNAMES; if it lacks the "TVX_" prefix, the host's command stack is asked for
 * the global name behind it. It is then cut at newlines and each piece is compared with the
 * prefixed long and short names, the last recognised piece giving the result. Nothing is kept
 * between calls.
 */
#include "gui_cmdtable.h"
#include "tvx_cmdstack.h"

namespace {

// {L"DIMLIN", L"DLI", 504} answers to both TVX_DIMLIN and TVX_DLI. The numbers are not the command
// watch's codes: MASPROP is 413 here but 410 there.
const TvxCommandRow kCommands[kTvxCommandRowCount] = {
    {L"LINELA", L"LLA", 101},      {L"LINEA", L"LA", 102},        {L"LINEV", L"LV", 103},
    {L"LINEH", L"LH", 104},        {L"CIRCLE3P", L"C3P", 106},    {L"CIRCLECP", L"CCP", 107},
    {L"CIRCLECR", L"CCR", 108},    {L"PRJCT", L"PRJ", 109},       {L"PT", L"PT", 110},
    {L"CIRCLE2PR", L"CPR", 112},   {L"DIVLINE", L"DVL", 113},     {L"DIVPT", L"DVP", 114},
    {L"PARSPC", L"LSP", 115},      {L"PARDST", L"LDS", 116},      {L"ODRW", L"OD", 118},
    {L"PLINE", L"PL", 201},        {L"CIRCLE", L"C", 202},        {L"ARC", L"A", 203},
    {L"LINE", L"L", 204},          {L"SPLINE", L"SPL", 205},      {L"POLYGON", L"POL", 206},
    {L"ELLIPSE", L"EL", 207},      {L"OVAL", L"OV", 208},         {L"CENTER", L"CL", 210},
    {L"DONUT", L"DO", 211},        {L"RECTANG", L"REC", 212},     {L"TBLFRAME", L"TF", 213},
    {L"PARA1", L"PARA1", 216},     {L"PARA2", L"PARA2", 217},     {L"PERP1", L"PERP1", 218},
    {L"PERP2", L"PERP2", 219},     {L"HLINE", L"HLINE", 220},     {L"VLINE", L"VLINE", 221},
    {L"ALINE", L"ALINE", 222},     {L"MIRRORC", L"MIC", 302},     {L"ROTATEC", L"ROC", 303},
    {L"COPY", L"CO", 304},         {L"ARRAY", L"AR", 305},        {L"MIRRORM", L"MIM", 306},
    {L"ROTATEM", L"ROM", 307},     {L"MOVE", L"M", 308},          {L"MEDITR", L"MER", 309},
    {L"MEDITA", L"MEA", 310},      {L"SCALE", L"SC", 311},        {L"OFFSET", L"O", 312},
    {L"FILLEDIT", L"FE", 313},     {L"FILLET", L"FL", 314},       {L"LENGTHEN", L"LEN", 316},
    {L"CHAMEDIT", L"CE", 317},     {L"CHAMFER", L"CHA", 318},     {L"BREAK", L"BR", 322},
    {L"DETAIL", L"DTL", 301},      {L"TRIM", L"TRIM", 319},       {L"SPMLMOD", L"SMM", 331},
    {L"PREFIX", L"PR", 402},       {L"SUFFIX", L"SU", 403},       {L"DTEXT", L"DT", 404},
    {L"MASPROP", L"MPROP", 413},   {L"TXTSPC", L"TSP", 410},      {L"EDIST", L"EDST", 417},
    {L"INERTIA", L"INERTIA", 418}, {L"DIMANG", L"DAN", 501},      {L"DIMDIA", L"DDI", 502},
    {L"DIMRAD", L"DRA", 503},      {L"DIMLIN", L"DLI", 504},      {L"DIMARC", L"DAR", 505},
    {L"DIMCHM", L"DCH", 506},      {L"DIMHLF", L"DHL", 507},      {L"DIMOBL", L"DOB", 508},
    {L"DIMCAR", L"DCA", 510},      {L"DIMORD", L"DOR", 512},      {L"DIMCTH", L"DCT", 514},
    {L"BALLOON", L"BA", 515},      {L"LEADER", L"LE", 516},       {L"DIMPAR", L"PAR", 519},
    {L"SETLEADER", L"SETLE", 520}, {L"EDITDIM", L"EDDIM", 521},   {L"INSERT", L"INS", 606},
    {L"INSYMBOL", L"INSMB", 611},  {L"INPARTS", L"INPAR", 612},   {L"DRNFORM", L"DRNFRM", 620},
    {L"WELDSYM", L"WELDSYM", 522}, {L"WELDMOD", L"WELDMOD", 523}, {L"BALLOONEDIT", L"BAE", 524},
};

const TCHAR kPrefix[] = L"TVX_";

// Case counts here, unlike in the table lookup: "tvx_line" is taken as unprefixed and goes through
// ToGlobalName, which leaves it alone if the stack has no such local name.
bool IsPrefixed(const CString& text) {
  return text.Left(4) == kPrefix;
}

// A local command name typed for one of the system's commands (DLI for TVX_DIMLIN) becomes the
// command's global name; the registered-command stack knows the pair.
void ToGlobalName(CString& text) {
  auto* stack = Tvx_CommandStack();
  if (!stack) return;
  if (AcEdCommand* command = stack->lookupLocalCmd(text)) {
    text = command->globalName();
    // Only a name that was replaced is upper-cased; one the stack does not know keeps its
    // spelling.
    text.MakeUpper();
  }
}

}  // namespace

const TvxCommandRow* Tvx_CommandTable() {
  return kCommands;
}

// The prefix is required: "tvx_dli" gives 504, while a bare "DLI" gives 0.
int Tvx_LookupCommandNumber(const TCHAR* name) {
  if (!name) return 0;
  for (const TvxCommandRow& row : kCommands) {
    if ((CString(kPrefix) + row.name).CompareNoCase(name) == 0 ||
        (CString(kPrefix) + row.shortName).CompareNoCase(name) == 0)
      return row.number;
  }
  return 0;
}

int Tvx_GetCommandNumber(const TCHAR* commandText) {
  CString text;
  if (commandText) {
    text = commandText;
  } else {
    // Zeroed first, so that the type and pointer can be tested even when acedGetVar fails without
    // filling them in.
    resbuf rb{};
    if (acedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) {
      if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
      return -1;
    }
    // The string belongs to this function after the call, so it is copied before being released.
    text = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  // Only blanks are trimmed; leading newlines are left to the loop below.
  text.Trim(L' ');
  if (!IsPrefixed(text)) ToGlobalName(text);

  // CMDNAMES joins nested commands with apostrophes; only newline-separated names are taken apart,
  // so a text without a newline is looked up whole.
  int result = 0;
  // Each pass drops at least one character or empties the text, so the loop ends. "TVX_LINE
  // X\nTVX_ARC" yields TVX_LINE (204), then X (no match), then TVX_ARC, and the result is 203.
  while (!text.IsEmpty()) {
    TCHAR first = text[0];
    if (first == L'\'' || first == L'\n' || first == L' ') {
      text = text.Mid(1);
      continue;
    }
    CString piece;
    int newline = text.Find(L'\n', 1);
    if (newline > 0) {
      int blank = text.Find(L' ');
      // A piece ends at the first blank if that comes before the newline; what follows the blank
      // becomes a piece of its own in the next pass.
      int end = blank >= 0 && blank < newline ? blank : newline;
      piece = text.Left(end);
      text = text.Mid(end + 1);
    } else {
      piece = text;
      text.Empty();
    }
    int number = Tvx_LookupCommandNumber(piece);
    // A later recognised piece replaces an earlier one, while an unknown piece leaves the number
    // found so far.
    if (number > 0) result = number;
  }
  return result;
}
