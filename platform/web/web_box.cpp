// The web page's back end: each box is a modal dialog of the page, drawn by the page's
// own script (web/shell.html), which hands every key to the keys' rule here; WinMain
// waits for the answer while the browser goes on running, through Asyncify.

#include "backend.h"
#include "copy.h"
#include "keys.h"
#include "marks.h"
#include "utf8.h"
#include "web_keys.h"

#include <emscripten.h>

#include <string>

namespace ausweg {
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

// Writes the words of the browser's language that the page chose (languages.js): the
// Yes and No labels and the letters that press them, at most `size` bytes each.
EM_JS(void, page_words, (char *yes, char *no, char *yes_letters, char *no_letters, int size), {
    const words = Module.answers();
    stringToUTF8(words[0], yes, size);
    stringToUTF8(words[1], no, size);
    stringToUTF8(words[2], yes_letters, size);
    stringToUTF8(words[3], no_letters, size);
});

// Writes the name of the key the page is handing over (KeyboardEvent.key), at most
// `size` bytes.
EM_JS(void, page_key_name, (char *name, int size), { stringToUTF8(Module.keyName, name, size); });

// The answers of the page's language, asked of the page once.
const Answers &page_answers()
{
    static const Answers decided = [] {
        constexpr int size = 128;
        char yes[size] = "";
        char no[size] = "";
        char yes_letters[size] = "";
        char no_letters[size] = "";
        page_words(yes, no, yes_letters, no_letters, size);
        return Answers{yes, no, yes, no, decode_utf8(yes_letters), decode_utf8(no_letters)};
    }();
    return decided;
}

// The page shows boxes as long as it is open.
Opening open_page()
{
    return {true, nullptr};
}

// Shows `box` as a dialog of the page until it is answered: IDOK, IDYES or IDNO, or 0
// when the page could not show it.
int show_page_box(const Box &box)
{
    const Answers &words = page_answers();
    const std::string copied = box.buttons == Buttons::Ok
                                   ? copied_box(box.caption, box.text, {"OK"}, "\n")
                                   : copied_box(box.caption, box.text, {words.yes, words.no}, "\n");
    const auto ending = static_cast<Ending>(
        show_web_box(box.text.c_str(), box.caption.c_str(), box.buttons == Buttons::YesNo, icon_name(box.icon),
                     alerts(box.icon), copied.c_str(), static_cast<int>(Ending::Ok), static_cast<int>(Ending::Yes),
                     static_cast<int>(Ending::No), static_cast<int>(Ending::Escape), static_cast<int>(Ending::Failed)));
    // The page ends a box only by an ending that closes it; anything else it could not
    // show counts as a failure.
    return result_for(box.buttons, ending).value_or(0);
}

} // namespace

const Backend web_backend{open_page, show_page_box};

} // namespace ausweg

// For the page: what the key it names in Module.keyName, with Shift and with Ctrl, Alt
// or Meta held or not, does to a box of `yes_no` buttons whose button `focus` has the
// focus. -1 when it is no key of the box, for the browser to handle; otherwise the
// focus after it, plus 16 times one more than the number of the Ending when the key
// ends the box. Enter or Space with Ctrl, Alt or Meta does nothing, and is not the
// browser's to press the focused button with.
extern "C" EMSCRIPTEN_KEEPALIVE int ausweg_page_key(int yes_no, int focus, int shift, int modifier)
{
    using namespace ausweg;
    char name[64] = "";
    page_key_name(name, sizeof name);
    const Key key = key_from_browser(name, shift != 0, modifier != 0, page_answers());
    if (key == Key::Other) {
        // Enter or Space with Ctrl, Alt or Meta held: no key of the box, nor the browser's.
        const Key alone = key_from_browser(name, shift != 0, false, page_answers());
        return alone == Key::Enter || alone == Key::Space ? focus : -1;
    }
    const Buttons buttons = yes_no != 0 ? Buttons::YesNo : Buttons::Ok;
    // The page's buttons run from the left in every language.
    const std::optional<Ending> ending = press_key(buttons, focus, key, Direction::LeftToRight);
    const bool closes = ending && result_for(buttons, *ending);
    return focus + (closes ? 16 * (static_cast<int>(*ending) + 1) : 0);
}
