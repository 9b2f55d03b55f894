// The desktop back end: message boxes as GTK 3 dialog windows. It lives in a module of
// its own, loaded only when there is a display, so that a program on a terminal never
// pays for loading GTK. These are the module's entry points, all the loader sees.
#ifndef AUSWEG_DESKTOP_MODULE_H
#define AUSWEG_DESKTOP_MODULE_H

// The module's entry points, with C types only. ausweg_desktop_open sets GTK up and
// returns nonzero when a display could be opened; ausweg_desktop_show shows one box
// (UTF-8 texts, Buttons and Icon as ints) and returns IDOK, IDYES, IDNO, or 0.
extern "C" {
int ausweg_desktop_open(void);
int ausweg_desktop_show(const char *text, const char *caption, int buttons, int icon);
}

#endif
