// The registry exchange with the two outside programs of the symbol library: the selector
// (kestrunsel.exe) and the symbol save tool (kestrunsav.exe), both beside this module.
#pragma once

#include "host.h"

// HKEY_CURRENT_USER key where both programs keep their settings and answers.
extern const TCHAR kTvxKestrunKey[];

// Writes a request: the library kind, the next flag (kept only for the same kind as before), the
// save flag, the module's folder and, for a save, the slide to be saved; then waits 100 ms pumping.
void Tvx_WriteKestrunRequest(int partsFlag, int nextFlag, int saveFlag);
// Starts the program and waits for it, dispatching the host's messages, then brings the document
// window forward. 0 when the program could not be started (nothing is said).
int Tvx_RunAndWait(const TCHAR* program);
// "<folder of TvxFunc6.arx>\<program>"; empty when the module is not found.
CString Tvx_KestrunProgramPath(const TCHAR* program);
// A text answer of the exchange key that fits `chars` characters with its end; false when the
// key or value is missing, no text or longer.
bool Tvx_ReadKestrunValue(const TCHAR* name, CString& value, int chars = 256);
// This run's private folder inside the temporary folder with the base name "kestrunsel" (exactly
// one backslash between); empty when the temporary folder cannot be read.
CString Tvx_KestrunTempBase();
