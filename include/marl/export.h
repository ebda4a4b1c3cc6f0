// SPDX-License-Identifier: BSD-3-Clause
// Export macro of the command library: its public classes are the library's interface,
// everything else stays hidden.
#ifndef MARL_EXPORT_H
#define MARL_EXPORT_H

#if defined(_WIN32)
#  if defined(MARLCOMMAND_BUILDING)
#    define MARL_EXPORT __declspec(dllexport)
#  else
#    define MARL_EXPORT __declspec(dllimport)
#  endif
#else
#  define MARL_EXPORT __attribute__((visibility("default")))
#endif

#endif
