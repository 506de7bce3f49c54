// Helpers every test program shares. Each test process runs in a sandbox of its own: a fresh
// folder that holds its registry database, its temporary folder and the "C:" drive.
#pragma once
#include <string>

namespace tvxtest {

// The sandbox folder of this test process (POSIX path, no trailing slash).
const std::string& SandboxDir();
// The install folder with the platform library, the plug-ins and the data files.
std::string BinDir();
// The folder with the modules built only for tests.
std::string TestBinDir();
// The source tree (for fixtures under tests/).
std::string SourceDir();
// Switches the registry to a new, empty database file in the sandbox, as a first run in a fresh
// process finds it: a case that calls it in SetUp sees no value an earlier case wrote. Answers the
// open's error code (ERROR_SUCCESS).
long UseFreshRegistry();
// Writes a file (creating folders) and returns its path.
std::string WriteFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when missing.
std::string ReadFile(const std::string& path);
// The python interpreter that has ezdxf (the system's when another python3 comes first on the
// path); empty when there is none.
std::string EzdxfPython();
// Runs a python script (written to the sandbox as NAME.py) on a file with that interpreter; its
// output (stdout and stderr) goes to `output`; answers the exit status.
int RunEzdxf(const std::string& name, const std::string& script, const std::string& file, std::string& output);

// The file `name` in a run's private folder ("tvx-work-*") inside the temporary folder `tempDir`
// (POSIX): of the folders that hold it, the most recently written one's; empty when none does.
std::string RunFile(const std::string& tempDir, const std::string& name);

// Runs tvxcad in the sandbox on a script (written there as NAME.scr) with further arguments
// ("--save FILE"...); its output, standard error included.
std::string RunTvxcad(const std::string& name, const std::string& script, const std::string& args);

}  // namespace tvxtest
