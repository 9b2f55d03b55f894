/*
 * Plays a fixed conversation of modal message boxes, each call blocking until its box is answered.
 * After an opening error, a pair of questions repeats until the first is answered No and the
 * second Yes. The boxes after that ignore their answers, and the result of the last one becomes
 * the exit status.
 */
#include <windows.h>

// The texts are code page 1252 bytes. Umlauts are octal escapes, which end after three
// digits: \344 a-umlaut, \366 o-umlaut, \374 u-umlaut, \337 sharp s.

int WINAPI WinMain([[maybe_unused]] HINSTANCE hInstance, [[maybe_unused]] HINSTANCE hPrevInstance,
                   [[maybe_unused]] LPSTR lpCmdLine, [[maybe_unused]] int nCmdShow)
{
    int a = 0, b = 0, c = 0;

    MessageBoxA(NULL, "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgef\374rt", "ERROR",
                MB_OK | MB_ICONERROR);

    while (c == 0) {
        a = MessageBoxA(NULL, "Meinst du wirklich das du so leicht davon kommst?", "Frage", MB_YESNO | MB_ICONQUESTION);
        b = MessageBoxA(NULL, "Bist du dir ganz sicher?", "Frage", MB_YESNO | MB_ICONERROR);
        if (a == 0 && b == 0) {
            // Neither question could be shown: no box will ever answer, so stop here.
            return 0;
        }
        // Checked before a, so a No here discards the first answer, whatever it was, and both
        // questions come again.
        if (b == IDNO) {
            MessageBoxA(NULL, "Dann stell ich dir die Frage nochmal:", "Aussage", MB_OK | MB_ICONINFORMATION);
            continue;
        }
        // Yes to both leaves c at 0, so the loop asks again.
        if (a == IDYES) {
            MessageBoxA(NULL, "H\366chstens in deinen k\374nsten tr\344umen!!", "Aussage", MB_OK | MB_ICONINFORMATION);
        }
        if (a == IDNO) {
            MessageBoxA(NULL,
                        "Da hast du verdammtnochmal recht,\n"
                        "Es wird sehr schwer f\374r dich werden hir wider rauszukommen!!\n"
                        "Viel Spa\337 dann noch!!",
                        "mit b\366sem Gel\344chter untermalte Aussage.", MB_OK | MB_ICONWARNING);
            c = 1;
        }
    }

    MessageBoxA(NULL, "WAAS WILLST DU TUN????", "Frage", MB_OK | MB_ICONQUESTION);
    MessageBoxA(NULL, "Nein OK wird hir nicht getahen.", "Aussage", MB_OK | MB_ICONINFORMATION);
    MessageBoxA(NULL, "Alles klar?", "Frage", MB_YESNO | MB_ICONQUESTION);

    c = 0;
    // Here c is a counter: it runs from 0 to 11, giving twelve boxes whether Yes or No is pressed.
    while (c != 12) {
        MessageBoxA(NULL, "Bist du dir sicher?", "Frage", MB_YESNO | MB_ICONQUESTION);
        c = c + 1;
    }

    // An acknowledged box returns IDOK, so a completed run ends with status 1, not 0.
    return MessageBoxA(NULL, "Ok jetzt reichts mir bye bye!", "Aussage", MB_OK | MB_ICONINFORMATION);
}
