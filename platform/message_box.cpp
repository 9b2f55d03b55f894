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

// Says once on stderr that no back end can show boxes, and why: `why_not`, the reason
// the first back end to give one gave, or else that there is neither a terminal nor a
// display. (A web page always can, and has no stderr to say it on.)
void say_none_can_show([[maybe_unused]] const char *why_not)
{
#ifndef AUSWEG_WEB
    complain("cannot show a message box", why_not != nullptr ? why_not : "no terminal or display");
#endif
}

// The first back end that can show boxes in this process, or null after saying once
// on stderr that none can.
const Backend *choose_backend()
{
    const char *why_not = nullptr;
    for (const Backend *backend : backends) {
        const Opening opening = backend->open();
        if (opening.can_show)
            return backend;
        if (why_not == nullptr)
            why_not = opening.why_not;
    }
    say_none_can_show(why_not);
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
