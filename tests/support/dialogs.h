// The eleven dialogs of the conversation as the tests expect them: the code page 1252
// bytes the program passes, the same texts in UTF-8, and the style value.
#ifndef AUSWEG_TESTS_DIALOGS_H
#define AUSWEG_TESTS_DIALOGS_H

#include <array>
#include <cstddef>
#include <string>

namespace dialogs {

struct Dialog {
    int number;
    std::string text;    // code page 1252
    std::string caption; // code page 1252
    unsigned style;
    const char *text_utf8;
    const char *caption_utf8;
    std::size_t text_bytes; // length of `text` in code page 1252
};

// clang-format off
inline const std::array<Dialog, 11> all = {{
    {1, "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgef\xFC" "rt", "ERROR", 0x10,
     "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgefürt", "ERROR", 69},
    {2, "Meinst du wirklich das du so leicht davon kommst?", "Frage", 0x24,
     "Meinst du wirklich das du so leicht davon kommst?", "Frage", 49},
    {3, "Bist du dir ganz sicher?", "Frage", 0x14, "Bist du dir ganz sicher?", "Frage", 24},
    {4, "Dann stell ich dir die Frage nochmal:", "Aussage", 0x40,
     "Dann stell ich dir die Frage nochmal:", "Aussage", 37},
    {5, "H\xF6" "chstens in deinen k\xFC" "nsten tr\xE4" "umen!!", "Aussage", 0x40,
     "Höchstens in deinen künsten träumen!!", "Aussage", 37},
    {6, "Da hast du verdammtnochmal recht,\nEs wird sehr schwer f\xFC" "r dich werden hir wider rauszukommen!!\n"
        "Viel Spa\xDF" " dann noch!!",
     "mit b\xF6" "sem Gel\xE4" "chter untermalte Aussage.", 0x30,
     "Da hast du verdammtnochmal recht,\nEs wird sehr schwer für dich werden hir wider rauszukommen!!\n"
     "Viel Spaß dann noch!!",
     "mit bösem Gelächter untermalte Aussage.", 116},
    {7, "WAAS WILLST DU TUN????", "Frage", 0x20, "WAAS WILLST DU TUN????", "Frage", 22},
    {8, "Nein OK wird hir nicht getahen.", "Aussage", 0x40, "Nein OK wird hir nicht getahen.", "Aussage", 31},
    {9, "Alles klar?", "Frage", 0x24, "Alles klar?", "Frage", 11},
    {10, "Bist du dir sicher?", "Frage", 0x24, "Bist du dir sicher?", "Frage", 19},
    {11, "Ok jetzt reichts mir bye bye!", "Aussage", 0x40, "Ok jetzt reichts mir bye bye!", "Aussage", 29},
}};
// clang-format on

inline const Dialog &number(int n)
{
    return all.at(static_cast<std::size_t>(n - 1));
}

} // namespace dialogs

#endif
