// MessageBoxA: checks the request, then shows it with the first back end that works.

#include "box.h"
#include "text.h"

#include <windows.h>

#include <cstdio>

namespace ausweg {
namespace {

// The back ends in the order they are tried.
const Backend *const backends[] = {
#ifdef AUSWEG_DESKTOP
    &desktop_backend,
#endif
    &terminal_backend,
    &plain_backend,
};

// The first back end that can show boxes in this process, or null after saying once
// on stderr that none can.
const Backend *choose_backend()
{
    for (const Backend *backend : backends) {
        if (backend->open())
            return backend;
    }
    (void)std::fputs("ausweg: cannot show a message box: no terminal or display\n", stderr);
    return nullptr;
}

} // namespace
} // namespace ausweg

extern "C" int WINAPI MessageBoxA([[maybe_unused]] HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    using namespace ausweg;
    const std::optional<Style> style = decode_style(uType);
    if (!style || lpText == nullptr)
        return 0;

    static const Backend *const backend = choose_backend();
    if (backend == nullptr)
        return 0;

    const Box box{safe_utf8_from_cp1252(lpText), safe_utf8_from_cp1252(lpCaption != nullptr ? lpCaption : "Error"),
                  style->buttons, style->icon};
    return backend->show(box);
}
