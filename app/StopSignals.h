#pragma once
// Ctrl-C (SIGINT), a session or service manager ending the game (SIGTERM)
// and a closed terminal (SIGHUP) ask the game to quit; the frame loop then
// ends as it does for a closed window, so every behaviour hears the quit and
// the store makes its last save. A second such signal ends the process at
// once, should that quit ever hang.
namespace runner {

// Installs the handlers; call before anything else can be interrupted.
void InstallStopSignals();
// The signal that asked the game to quit, 0 while none has.
int StopSignal();
// Its name, such as "SIGTERM".
const char* StopSignalName();

}  // namespace runner
