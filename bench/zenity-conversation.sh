#!/bin/sh
# The same conversation played with zenity, one process a box: the benchmark's rival.
# box KIND ICON TITLE TEXT
box() { zenity "--$1" --icon-name "dialog-$2" --title "$3" --text "$4" 2>/dev/null; }

box error error ERROR "Es ist ein unbekanter fehler aufgetreten:
Der Auftrag wurde ausgefürt"
c=0
while [ $c -eq 0 ]; do
  box question question Frage "Meinst du wirklich das du so leicht davon kommst?"; a=$?
  box question error Frage "Bist du dir ganz sicher?"; b=$?
  if [ $b -ne 0 ]; then
    box info information Aussage "Dann stell ich dir die Frage nochmal:"
    continue
  fi
  [ $a -eq 0 ] && box info information Aussage "Höchstens in deinen künsten träumen!!"
  if [ $a -ne 0 ]; then
    box warning warning "mit bösem Gelächter untermalte Aussage." "Da hast du verdammtnochmal recht,
Es wird sehr schwer für dich werden hir wider rauszukommen!!
Viel Spaß dann noch!!"
    c=1
  fi
done
box info question Frage "WAAS WILLST DU TUN????"
box info information Aussage "Nein OK wird hir nicht getahen."
box question question Frage "Alles klar?"
c=0
while [ $c -ne 12 ]; do
  box question question Frage "Bist du dir sicher?"
  c=$((c + 1))
done
box info information Aussage "Ok jetzt reichts mir bye bye!"
