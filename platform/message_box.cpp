// MessageBoxA: checks the request, then shows it with the first back end that works.

#include "backend.h"
#ifndef AUSWEG_WEB
#include "complain.h"
#endif

#include <windows.h>

namespace ausweg {
namespace {

// The back ends in the order they are tried: in a web page the page alone.
const Backend *const backends[] = {
#ifdef AUSWEG_WEB
    &web_backend,
#else
#ifdef AUSWEG_DESKTOP
    &desktop_backend,
#endif
    &terminal_backend,
    &plain_backend,
#endif
};

// Says once on stderr that no back end can show boxes, and why: the display that could
// not be opened, where one is named. (A web page always can, and has no stderr to say
// it on.)
void say_none_can_show()
{
#ifndef AUSWEG_WEB
    const char *why = "no terminal or display";
#ifdef AUSWEG_DESKTOP
    if (const char *failure = desktop_failure())
        why = failure;
#endif
    complain("cannot show a message box", why);
#endif
}

// The first back end that can show boxes in this process, or null after saying once
// on stderr that none can.
const Backend *choose_backend()
{
    for (const Backend *backend : backends) {
        if (backend->open())
            return backend;
    }
    say_none_can_show();
    return nullptr;
}

} // namespace
} // namespace ausweg

extern "C" int WINAPI MessageBoxA([[maybe_unused]] HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    using namespace ausweg;
    const std::optional<Box> box = requested_box(lpText, lpCaption, uType);
    if (!box)
        return 0;

    static const Backend *const backend = choose_backend();
    if (backend == nullptr)
        return 0;
    return backend->show(*box);
}
