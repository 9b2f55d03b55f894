// MessageBoxA in a web page: each box is a modal dialog of the page, drawn by the
// page's own script (web/shell.html); WinMain waits for the answer while the browser
// goes on running, through Asyncify.

#include "box.h"
#include "copy.h"
#include "marks.h"

#include <windows.h>

#include <emscripten.h>

#include <string>

namespace {

// Shows one box and resolves once it is answered, with the Ending it was answered by
// (Ok, Yes, No or Escape), or Failed when the page cannot show it. The page is told
// the icon's kind by name, whether it rings, what Ctrl+C copies, and the numbers of
// those endings.
EM_ASYNC_JS(int, show_web_box,
            (const char *text, const char *caption, int yes_no, const char *kind, int rings, const char *copied, int ok,
             int yes, int no, int escape, int failed),
            {
                return await Module.showBox(UTF8ToString(text), UTF8ToString(caption), Boolean(yes_no),
                                            UTF8ToString(kind), Boolean(rings), UTF8ToString(copied),
                                            {ok, yes, no, escape, failed});
            });

// Writes the Yes and No labels the page shows, in the browser's language, into `yes`
// and `no`, at most `size` bytes each.
EM_JS(void, page_labels, (char *yes, char *no, int size), {
    const labels = Module.labels();
    stringToUTF8(labels[0], yes, size);
    stringToUTF8(labels[1], no, size);
});

} // namespace

extern "C" int WINAPI MessageBoxA([[maybe_unused]] HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    using namespace ausweg;
    const std::optional<Box> box = requested_box(lpText, lpCaption, uType);
    if (!box)
        return 0;
    // What Ctrl+C copies, with the labels the page shows.
    char yes[64] = "";
    char no[64] = "";
    page_labels(yes, no, sizeof yes);
    const std::string copied = box->buttons == Buttons::Ok ? copied_box(box->caption, box->text, {"OK"}, "\n")
                                                           : copied_box(box->caption, box->text, {yes, no}, "\n");
    const auto ending = static_cast<Ending>(
        show_web_box(box->text.c_str(), box->caption.c_str(), box->buttons == Buttons::YesNo, icon_name(box->icon),
                     rings_bell(box->icon), copied.c_str(), static_cast<int>(Ending::Ok), static_cast<int>(Ending::Yes),
                     static_cast<int>(Ending::No), static_cast<int>(Ending::Escape), static_cast<int>(Ending::Failed)));
    // The page keeps a question open against Escape itself; anything else it could
    // not show counts as a failure.
    return result_for(box->buttons, ending).value_or(0);
}
