#pragma once

// What the help texts say of stopping a run, in the words of the system the program runs on:
// Windows has no SIGHUP or SIGQUIT, and its consoles stop a program with Ctrl-C or Ctrl-Break.
// Macros, as they are joined with the rest of each help text at compile time.
#ifdef _WIN32
#define OSTREL_HELP_STOP_KEYS "Ctrl-C or Ctrl-Break"
#define OSTREL_HELP_STOPPED_EXIT_CODES "130  stopped by Ctrl-C or Ctrl-Break"
#define OSTREL_HELP_INSPECT_STOPPED_EXIT_CODES "130  stopped by Ctrl-C or Ctrl-Break"
#else
#define OSTREL_HELP_STOP_KEYS "Ctrl-C, SIGTERM, SIGHUP, SIGQUIT or a soft CPU\ntime limit (SIGXCPU)"
#define OSTREL_HELP_STOPPED_EXIT_CODES \
    "129  stopped by SIGHUP; 130 by Ctrl-C (SIGINT); 131 by SIGQUIT; 143 by\n       SIGTERM; 152 by a soft CPU time limit (SIGXCPU)"
#define OSTREL_HELP_INSPECT_STOPPED_EXIT_CODES \
    "129, 130, 131, 143  stopped by SIGHUP, Ctrl-C (SIGINT), SIGQUIT or SIGTERM\n  152  stopped by a soft CPU time limit (SIGXCPU)"
#endif
