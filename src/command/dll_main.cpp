// SPDX-License-Identifier: BSD-3-Clause
// Windows entry point of the library's DLL: the library keeps no per-thread state, so it asks
// not to be told of thread attach and detach.
#if defined(_WIN32)
#include <windows.h>

BOOL APIENTRY DllMain(HMODULE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(module);
    return TRUE;
}
#endif
