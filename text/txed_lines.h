// The exchange file of TXED read back: kept apart from the command so that it can be fuzzed.
#pragma once

#include <string>
#include <vector>

// The lines of the file's bytes as text mode reads them: whole lines however long, CR LF as LF,
// the end at a Ctrl-Z; a last line without its line break counts, an empty rest does not.
std::vector<std::string> Tvx_TextModeLines(const std::string& bytes);
