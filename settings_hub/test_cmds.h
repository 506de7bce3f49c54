// The four transparent test commands of the selection services, group "TVX_DLL_COMMANDS".
#pragma once

void Tvx_RegisterTestCommands();
void Tvx_RemoveTestCommands();
