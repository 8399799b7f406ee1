<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Alerts</name>
    <message>
        <source>Your best score could not be saved: %1.</source>
        <translation>Das Bestergebnis konnte nicht gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Your best score could not be saved to %1: %2.</source>
        <translation>Das Bestergebnis konnte nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Tarnel cannot start</source>
        <translation>Tarnel kann nicht starten</translation>
    </message>
    <message>
        <source>No OpenGL context could be made, so the game cannot be drawn.</source>
        <translation>Es konnte kein OpenGL-Kontext erzeugt werden, daher kann das Spiel nicht gezeichnet werden.</translation>
    </message>
    <message>
        <source>... and %1 more (tarnel --check lists them all)</source>
        <translation>… und %1 weitere (tarnel --check listet alle auf)</translation>
    </message>
    <message>
        <source>Problems in the rules file</source>
        <translation>Probleme in der Regeldatei</translation>
    </message>
    <message>
        <source>Cannot open the rules file</source>
        <translation>Die Regeldatei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>The game is gone from the rules file</source>
        <translation>Das Spiel fehlt in der Regeldatei</translation>
    </message>
    <message>
        <source>The rules file %1 no longer holds the rule set &quot;%2&quot;.</source>
        <translation>Die Regeldatei %1 enthält den Regelsatz „%2“ nicht mehr.</translation>
    </message>
    <message>
        <source>The saved game of &quot;%1&quot; could not be continued: %2. A fresh board is dealt.</source>
        <translation>Das gespeicherte Spiel von „%1“ konnte nicht fortgesetzt werden: %2. Ein neues Spielfeld wird ausgeteilt.</translation>
    </message>
    <message>
        <source>The game could not be saved to %1: %2.</source>
        <translation>Das Spiel konnte nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>The game in %1 could not be loaded: %2.</source>
        <translation>Das Spiel in %1 konnte nicht geladen werden: %2.</translation>
    </message>
    <message>
        <source>Your settings could not be saved to %1: %2. They hold until the game ends.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2. Sie gelten, bis Tarnel beendet wird.</translation>
    </message>
</context>
<context>
    <name>BoardSize</name>
    <message>
        <source>Small (6 × 6, 3 colours)</source>
        <translation>Klein (6 × 6, 3 Farben)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Large (12 × 10, 5 colours)</source>
        <translation>Groß (12 × 10, 5 Farben)</translation>
    </message>
    <message>
        <source>Huge (20 × 15, 6 colours)</source>
        <translation>Riesig (20 × 15, 6 Farben)</translation>
    </message>
    <message>
        <source>Custom (%1 × %2, %3 colours)…</source>
        <translation>Benutzerdefiniert (%1 × %2, %3 Farben)…</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Benutzerdefiniert…</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Tarnel, a puzzle game of tile boards. Its games are rule sets in RulesDict.dict, in $XDG_DATA_HOME/tarnel (~/.local/share/tarnel); without options the selection window offers them.</source>
        <translation>Tarnel, ein Puzzlespiel auf Kachelfeldern. Seine Spiele sind Regelsätze in RulesDict.dict, in $XDG_DATA_HOME/tarnel (~/.local/share/tarnel); ohne Optionen bietet das Auswahlfenster sie an.</translation>
    </message>
    <message>
        <source>Tarnel, a puzzle game of tile boards. Its games are rule sets in RulesDict.dict, beside the game; without options the selection window offers them.</source>
        <translation>Tarnel, ein Puzzlespiel auf Kachelfeldern. Seine Spiele sind Regelsätze in RulesDict.dict, neben dem Programm; ohne Optionen bietet das Auswahlfenster sie an.</translation>
    </message>
    <message>
        <source>Check a rules file (the game&apos;s own when no FILE is given) without starting the game: every value the game cannot use is listed with its rule set and key path. Exits with 0 when there is nothing to report, 1 otherwise.</source>
        <translation>Prüft eine Regeldatei (die des Spiels, wenn FILE fehlt), ohne das Spiel zu starten: Jeder Wert, den das Spiel nicht verwenden kann, wird mit seinem Regelsatz und Schlüsselpfad aufgeführt. Endet mit 0, wenn es nichts zu melden gibt, sonst mit 1.</translation>
    </message>
    <message>
        <source>Start the rule set NAME (any in the rules file) at once, without the selection window.</source>
        <translation>Startet den Regelsatz NAME (jeden aus der Regeldatei) sofort, ohne Auswahlfenster.</translation>
    </message>
    <message>
        <source>Start with board number N (0 or more).</source>
        <translation>Beginnt mit dem Spielfeld Nummer N (0 oder größer).</translation>
    </message>
    <message>
        <source>Play boards W wide and H high in C colours (e.g. 12x10x5), or &apos;Standard&apos; for the rule set as written.</source>
        <translation>Spielt auf Spielfeldern W breit und H hoch mit C Farben (etwa 12x10x5), oder &apos;Standard&apos; für den Regelsatz, wie er geschrieben ist.</translation>
    </message>
    <message>
        <source>A rules file to play (its first rule set, or the one --game names), or to check with --check.</source>
        <translation>Eine Regeldatei zum Spielen (ihr erster Regelsatz oder der, den --game nennt) oder zum Prüfen mit --check.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Custom Board</source>
        <translation>Benutzerdefiniertes Spielfeld</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Breite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>&amp;Colours:</source>
        <translation>&amp;Farben:</translation>
    </message>
    <message>
        <source>Open Rules File</source>
        <translation>Regeldatei öffnen</translation>
    </message>
    <message>
        <source>Save Game</source>
        <translation>Spiel speichern</translation>
    </message>
    <message>
        <source>Load Game</source>
        <translation>Spiel laden</translation>
    </message>
</context>
<context>
    <name>HowToPlay</name>
    <message>
        <source>User event %1</source>
        <translation>Benutzerereignis %1</translation>
    </message>
    <message>
        <source>: selects the colour region under the pointer when it has at least %1 piece; again, deselects it</source>
        <translation>: wählt den Farbbereich unter dem Zeiger aus, wenn er mindestens %1 Stein hat; ein zweites Mal hebt die Auswahl auf</translation>
    </message>
    <message>
        <source>: selects the colour region under the pointer when it has at least %1 pieces; again, deselects it</source>
        <translation>: wählt den Farbbereich unter dem Zeiger aus, wenn er mindestens %1 Steine hat; ein zweites Mal hebt die Auswahl auf</translation>
    </message>
    <message>
        <source>: removes every selected piece</source>
        <translation>: entfernt alle ausgewählten Steine</translation>
    </message>
    <message>
        <source> (does nothing yet)</source>
        <translation> (bewirkt noch nichts)</translation>
    </message>
    <message>
        <source>Arrow keys</source>
        <translation>Pfeiltasten</translation>
    </message>
    <message>
        <source>move the keyboard cursor one cell</source>
        <translation>bewegen den Tastaturcursor um ein Feld</translation>
    </message>
    <message>
        <source>Home, End</source>
        <translation>Pos1, Ende</translation>
    </message>
    <message>
        <source>the cursor to the first or the last column</source>
        <translation>setzen den Cursor in die erste oder die letzte Spalte</translation>
    </message>
    <message>
        <source>Return, Enter</source>
        <translation>Eingabetaste</translation>
    </message>
    <message>
        <source>what a click on the cursor&apos;s cell does</source>
        <translation>wirkt wie ein Klick auf das Feld des Cursors</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>New Board: a new board of the same game (Undo brings the last one back)</source>
        <translation>Neues Spielfeld: ein neues desselben Spiels (Rückgängig holt das alte zurück)</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Strg+R</translation>
    </message>
    <message>
        <source>Restart This Board: the same board dealt again, score 0</source>
        <translation>Dieses Spielfeld neu beginnen: dasselbe Spielfeld noch einmal, 0 Punkte</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Strg+Z</translation>
    </message>
    <message>
        <source>Undo: takes back the last move</source>
        <translation>Rückgängig: nimmt den letzten Zug zurück</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Strg+Umschalt+Z</translation>
    </message>
    <message>
        <source>Redo: does an undone move again (also Ctrl+Y)</source>
        <translation>Wiederholen: führt einen zurückgenommenen Zug erneut aus (auch Strg+Y)</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Strg+H</translation>
    </message>
    <message>
        <source>Best Scores: the game&apos;s best-score table</source>
        <translation>Bestenliste: die besten Ergebnisse des Spiels</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Strg+G</translation>
    </message>
    <message>
        <source>Choose Game…: the selection window</source>
        <translation>Spiel wählen…: das Auswahlfenster</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Strg+O</translation>
    </message>
    <message>
        <source>Open Rules File…: plays the rule sets of another file</source>
        <translation>Regeldatei öffnen…: spielt die Regelsätze einer anderen Datei</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Strg+Umschalt+R</translation>
    </message>
    <message>
        <source>Reload Rules: reads the game&apos;s rules file again</source>
        <translation>Regeln neu laden: liest die Regeldatei des Spiels erneut</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Strg+S</translation>
    </message>
    <message>
        <source>Save Game…: keeps the game in play in a file</source>
        <translation>Spiel speichern…: sichert das laufende Spiel in einer Datei</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Strg+L</translation>
    </message>
    <message>
        <source>Load Game…: plays on a game saved in a file</source>
        <translation>Spiel laden…: setzt ein in einer Datei gespeichertes Spiel fort</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Full Screen: the game over the whole screen, and back</source>
        <translation>Vollbild: das Spiel über den ganzen Bildschirm und zurück</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>How to Play: this window</source>
        <translation>Spielanleitung: dieses Fenster</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Strg+Q</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Eingabetaste</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter (Ziffernblock)</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Character %1</source>
        <translation>Zeichen %1</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>Klick</translation>
    </message>
    <message>
        <source>This game&apos;s moves</source>
        <translation>Die Züge dieses Spiels</translation>
    </message>
    <message>
        <source>none: this game binds no click and no key</source>
        <translation>keine: Dieses Spiel belegt weder einen Klick noch eine Taste</translation>
    </message>
    <message>
        <source>No game is chosen yet: choose one in the selection window, and its moves are listed here.</source>
        <translation>Noch ist kein Spiel gewählt: Sobald eines im Auswahlfenster gewählt ist, stehen seine Züge hier.</translation>
    </message>
    <message>
        <source>Keys of every game</source>
        <translation>Tasten aller Spiele</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A puzzle game for tile boards: the games it plays are rule sets in a file of its own, not written into the program.</source>
        <translation>Ein Puzzlespiel auf Kachelfeldern: Die Spiele, die es spielt, sind Regelsätze in einer eigenen Datei und nicht in das Programm geschrieben.</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 the Tarnel developers</source>
        <translation>Copyright (C) 2026 die Tarnel-Entwickler</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Dateien: %1</translation>
    </message>
    <message>
        <source>none (kept in memory)</source>
        <translation>keine (nur im Arbeitsspeicher)</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Spielanleitung</translation>
    </message>
    <message>
        <source>About Tarnel</source>
        <translation>Über Tarnel</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>About Tarnel</source>
        <translation>Über Tarnel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Spielanleitung</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>New Board</source>
        <translation>Neues Spielfeld</translation>
    </message>
    <message>
        <source>Restart This Board</source>
        <translation>Dieses Spielfeld neu beginnen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Best Scores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Choose Game…</source>
        <translation>Spiel wählen…</translation>
    </message>
    <message>
        <source>Open Rules File…</source>
        <translation>Regeldatei öffnen…</translation>
    </message>
    <message>
        <source>Reload Rules</source>
        <translation>Regeln neu laden</translation>
    </message>
    <message>
        <source>Colour-Blind Pieces</source>
        <translation>Steine für Farbenblinde</translation>
    </message>
    <message>
        <source>Animate Moves</source>
        <translation>Züge animieren</translation>
    </message>
    <message>
        <source>Save Game…</source>
        <translation>Spiel speichern…</translation>
    </message>
    <message>
        <source>Load Game…</source>
        <translation>Spiel laden…</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Spielfeld</translation>
    </message>
    <message>
        <source>Other Games</source>
        <translation>Andere Spiele</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
</context>
<context>
    <name>SelectionWindow</name>
    <message>
        <source>Game:</source>
        <translation>Spiel:</translation>
    </message>
    <message>
        <source>Choose a game to read about it.</source>
        <translation>Ein Spiel wählen, um seine Beschreibung zu lesen.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>%1st of %2 best</source>
        <translation>Platz %1 der %2 besten</translation>
    </message>
    <message>
        <source>%1nd of %2 best</source>
        <translation>Platz %1 der %2 besten</translation>
    </message>
    <message>
        <source>%1rd of %2 best</source>
        <translation>Platz %1 der %2 besten</translation>
    </message>
    <message>
        <source>%1th of %2 best</source>
        <translation>Platz %1 der %2 besten</translation>
    </message>
    <message>
        <source>New board (Undo brings back board %1)</source>
        <translation>Neues Spielfeld (Rückgängig holt Spielfeld %1 zurück)</translation>
    </message>
    <message>
        <source>Board %1</source>
        <translation>Spielfeld %1</translation>
    </message>
    <message>
        <source>%1 piece left</source>
        <translation>%1 Stein übrig</translation>
    </message>
    <message>
        <source>%1 pieces left</source>
        <translation>%1 Steine übrig</translation>
    </message>
    <message>
        <source>Game over: %1</source>
        <translation>Spiel vorbei: %1</translation>
    </message>
    <message>
        <source>, not saved</source>
        <translation>, nicht gespeichert</translation>
    </message>
    <message>
        <source>, not among the %1 best</source>
        <translation>, nicht unter den %1 besten</translation>
    </message>
    <message>
        <source>nothing selected</source>
        <translation>nichts ausgewählt</translation>
    </message>
    <message>
        <source>%1 region</source>
        <translation>%1 Bereich</translation>
    </message>
    <message>
        <source>%1 regions</source>
        <translation>%1 Bereichen</translation>
    </message>
    <message>
        <source>%1 piece selected in %2</source>
        <translation>%1 Stein in %2 ausgewählt</translation>
    </message>
    <message>
        <source>%1 pieces selected in %2</source>
        <translation>%1 Steine in %2 ausgewählt</translation>
    </message>
</context>
</TS>
