// The start of a stand-alone program built on the platform (library tool, symbol save tool, test
// programs): PROGRAM [--registry FILE] [--script FILE|-].
//
// Its events use tvxcad's directive grammar. They come from the script, else from the platform
// parent that started it (the parent's own stream, while the parent waits on it), else from an
// interactive line editor when standard input is a terminal, else from standard input. Its
// transcript goes to standard output, or to the parent's transcript. A line that is no directive
// (blank lines and ";" comments aside) is refused with a message and ends the events; so does an
// unknown directive, and (but at a terminal) an event a form or dialog refuses: the lines after it
// are never this program's (above all not a parent's next line). Every verb of the forms is taken. When the events end, a modal form or dialog still open closes as through its
// close box, and message boxes take their default button: nothing waits for an answer that cannot
// come.
#pragma once

#include <functional>
#include <string>

// Arguments that are no "--" option are the program's own (body reads them from argv).
// Runs `body` (the program's own start, which shows its forms) in the platform set up from the
// command line, and answers the exit status: body's result, or 2 for bad options, 1 when the events
// held a bad line or the registry cannot be opened.
int tvx_program_main(int argc, char** argv, const std::string& name, const std::function<int()>& body);

// True when a bad line stopped the events (the status becomes 1).
bool tvx_program_events_failed();
