#!/bin/sh
# The same conversation played with whiptail, one process a box: the benchmark's rival.
w() { whiptail --title "$1" "$2" "$3" 0 0; }

w ERROR --msgbox "Es ist ein unbekanter fehler aufgetreten:
Der Auftrag wurde ausgefürt"
c=0
while [ $c -eq 0 ]; do
  w Frage --yesno "Meinst du wirklich das du so leicht davon kommst?"; a=$?
  w Frage --yesno "Bist du dir ganz sicher?"; b=$?
  if [ $b -eq 1 ]; then
    w Aussage --msgbox "Dann stell ich dir die Frage nochmal:"
    continue
  fi
  [ $a -eq 0 ] && w Aussage --msgbox "Höchstens in deinen künsten träumen!!"
  if [ $a -eq 1 ]; then
    w "mit bösem Gelächter untermalte Aussage." --msgbox "Da hast du verdammtnochmal recht,
Es wird sehr schwer für dich werden hir wider rauszukommen!!
Viel Spaß dann noch!!"
    c=1
  fi
done
w Frage --msgbox "WAAS WILLST DU TUN????"
w Aussage --msgbox "Nein OK wird hir nicht getahen."
w Frage --yesno "Alles klar?"
c=0
while [ $c -ne 12 ]; do
  w Frage --yesno "Bist du dir sicher?"
  c=$((c + 1))
done
w Aussage --msgbox "Ok jetzt reichts mir bye bye!"
