// LASTPROMPT in the fiber model holds the last line completed on the command line, as the host
// keeps it: a prompt answered with typed text is "prompt: answer" until a line break printed by a
// module (acutPrintf with "\n") completes the prompt shown since; without a typed answer waiting to
// be read a new prompt is LASTPROMPT at once. Without fibers LASTPROMPT is always the prompt shown.
#pragma once

#include <string>

// A prompt the command line shows (leading line feeds are dropped).
void tvx_lastprompt_show(const std::wstring& prompt);
// The prompt shown last was answered with typed text (empty for Enter).
void tvx_lastprompt_answered(const std::wstring& answer);
// Text printed to the command line: a line break completes the prompt shown since the answer.
void tvx_lastprompt_printed(const std::wstring& text);
// A host command's message line ("*無効*", a refusal): with fibers it is the completed line
// LASTPROMPT holds until a printed line break, as an answered prompt is; without, LASTPROMPT holds
// it when `always` (a message modules read back) and is left alone otherwise.
void tvx_lastprompt_message(const std::wstring& text, bool always);
// The command line of a new session: nothing shown or answered yet, LASTPROMPT empty.
void tvx_lastprompt_reset();
