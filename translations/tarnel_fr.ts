<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Alerts</name>
    <message>
        <source>Your best score could not be saved: %1.</source>
        <translation>Votre meilleur score n’a pas pu être enregistré&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Your best score could not be saved to %1: %2.</source>
        <translation>Votre meilleur score n’a pas pu être enregistré dans %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Tarnel cannot start</source>
        <translation>Tarnel ne peut pas démarrer</translation>
    </message>
    <message>
        <source>No OpenGL context could be made, so the game cannot be drawn.</source>
        <translation>Aucun contexte OpenGL n’a pu être créé&#xa0;: le jeu ne peut pas être affiché.</translation>
    </message>
    <message>
        <source>... and %1 more (tarnel --check lists them all)</source>
        <translation>… et %1 de plus (tarnel --check les liste tous)</translation>
    </message>
    <message>
        <source>Problems in the rules file</source>
        <translation>Problèmes dans le fichier de règles</translation>
    </message>
    <message>
        <source>Cannot open the rules file</source>
        <translation>Impossible d’ouvrir le fichier de règles</translation>
    </message>
    <message>
        <source>The game is gone from the rules file</source>
        <translation>Le jeu a disparu du fichier de règles</translation>
    </message>
    <message>
        <source>The rules file %1 no longer holds the rule set &quot;%2&quot;.</source>
        <translation>Le fichier de règles %1 ne contient plus le jeu de règles «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>The saved game of &quot;%1&quot; could not be continued: %2. A fresh board is dealt.</source>
        <translation>La partie enregistrée de «&#xa0;%1&#xa0;» n’a pas pu être reprise&#xa0;: %2. Un nouveau plateau est distribué.</translation>
    </message>
    <message>
        <source>The game could not be saved to %1: %2.</source>
        <translation>La partie n’a pas pu être enregistrée dans %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The game in %1 could not be loaded: %2.</source>
        <translation>La partie du fichier %1 n’a pas pu être chargée&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Your settings could not be saved to %1: %2. They hold until the game ends.</source>
        <translation>Vos réglages n’ont pas pu être enregistrés dans %1&#xa0;: %2. Ils restent valables jusqu’à la fermeture du jeu.</translation>
    </message>
</context>
<context>
    <name>BoardSize</name>
    <message>
        <source>Small (6 × 6, 3 colours)</source>
        <translation>Petit (6 × 6, 3 couleurs)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Large (12 × 10, 5 colours)</source>
        <translation>Grand (12 × 10, 5 couleurs)</translation>
    </message>
    <message>
        <source>Huge (20 × 15, 6 colours)</source>
        <translation>Immense (20 × 15, 6 couleurs)</translation>
    </message>
    <message>
        <source>Custom (%1 × %2, %3 colours)…</source>
        <translation>Personnalisé (%1 × %2, %3 couleurs)…</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Personnalisé…</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Tarnel, a puzzle game of tile boards. Its games are rule sets in RulesDict.dict, in $XDG_DATA_HOME/tarnel (~/.local/share/tarnel); without options the selection window offers them.</source>
        <translation>Tarnel, un jeu de réflexion sur des plateaux de cases. Ses jeux sont des jeux de règles dans RulesDict.dict, dans $XDG_DATA_HOME/tarnel (~/.local/share/tarnel)&#xa0;; sans option, la fenêtre de sélection les propose.</translation>
    </message>
    <message>
        <source>Tarnel, a puzzle game of tile boards. Its games are rule sets in RulesDict.dict, beside the game; without options the selection window offers them.</source>
        <translation>Tarnel, un jeu de réflexion sur des plateaux de cases. Ses jeux sont des jeux de règles dans RulesDict.dict, à côté du programme&#xa0;; sans option, la fenêtre de sélection les propose.</translation>
    </message>
    <message>
        <source>Check a rules file (the game&apos;s own when no FILE is given) without starting the game: every value the game cannot use is listed with its rule set and key path. Exits with 0 when there is nothing to report, 1 otherwise.</source>
        <translation>Vérifie un fichier de règles (celui du jeu si FILE manque) sans lancer le jeu&#xa0;: chaque valeur que le jeu ne peut pas utiliser est listée avec son jeu de règles et son chemin de clés. Se termine avec 0 s’il n’y a rien à signaler, 1 sinon.</translation>
    </message>
    <message>
        <source>Start the rule set NAME (any in the rules file) at once, without the selection window.</source>
        <translation>Lance aussitôt le jeu de règles NAME (n’importe lequel du fichier de règles), sans la fenêtre de sélection.</translation>
    </message>
    <message>
        <source>Start with board number N (0 or more).</source>
        <translation>Commence avec le plateau numéro N (0 ou plus).</translation>
    </message>
    <message>
        <source>Play boards W wide and H high in C colours (e.g. 12x10x5), or &apos;Standard&apos; for the rule set as written.</source>
        <translation>Joue sur des plateaux de W de large et H de haut en C couleurs (par ex. 12x10x5), ou &apos;Standard&apos; pour le jeu de règles tel qu’il est écrit.</translation>
    </message>
    <message>
        <source>A rules file to play (its first rule set, or the one --game names), or to check with --check.</source>
        <translation>Un fichier de règles à jouer (son premier jeu de règles, ou celui que nomme --game), ou à vérifier avec --check.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Custom Board</source>
        <translation>Plateau personnalisé</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Hauteur&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Colours:</source>
        <translation>&amp;Couleurs&#xa0;:</translation>
    </message>
    <message>
        <source>Open Rules File</source>
        <translation>Ouvrir un fichier de règles</translation>
    </message>
    <message>
        <source>Save Game</source>
        <translation>Enregistrer la partie</translation>
    </message>
    <message>
        <source>Load Game</source>
        <translation>Charger une partie</translation>
    </message>
</context>
<context>
    <name>HowToPlay</name>
    <message>
        <source>User event %1</source>
        <translation>Événement utilisateur %1</translation>
    </message>
    <message>
        <source>: selects the colour region under the pointer when it has at least %1 piece; again, deselects it</source>
        <translation>&#xa0;: sélectionne la zone de couleur sous le pointeur si elle compte au moins %1 pièce&#xa0;; une seconde fois, la désélectionne</translation>
    </message>
    <message>
        <source>: selects the colour region under the pointer when it has at least %1 pieces; again, deselects it</source>
        <translation>&#xa0;: sélectionne la zone de couleur sous le pointeur si elle compte au moins %1 pièces&#xa0;; une seconde fois, la désélectionne</translation>
    </message>
    <message>
        <source>: removes every selected piece</source>
        <translation>&#xa0;: retire toutes les pièces sélectionnées</translation>
    </message>
    <message>
        <source> (does nothing yet)</source>
        <translation> (sans effet pour l’instant)</translation>
    </message>
    <message>
        <source>Arrow keys</source>
        <translation>Flèches</translation>
    </message>
    <message>
        <source>move the keyboard cursor one cell</source>
        <translation>déplacent le curseur du clavier d’une case</translation>
    </message>
    <message>
        <source>Home, End</source>
        <translation>Début, Fin</translation>
    </message>
    <message>
        <source>the cursor to the first or the last column</source>
        <translation>mènent le curseur à la première ou à la dernière colonne</translation>
    </message>
    <message>
        <source>Return, Enter</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>what a click on the cursor&apos;s cell does</source>
        <translation>agit comme un clic sur la case du curseur</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>New Board: a new board of the same game (Undo brings the last one back)</source>
        <translation>Nouveau plateau&#xa0;: un nouveau plateau du même jeu (Annuler ramène le précédent)</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Restart This Board: the same board dealt again, score 0</source>
        <translation>Recommencer ce plateau&#xa0;: le même plateau distribué à nouveau, score 0</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Undo: takes back the last move</source>
        <translation>Annuler&#xa0;: reprend le dernier coup</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Maj+Z</translation>
    </message>
    <message>
        <source>Redo: does an undone move again (also Ctrl+Y)</source>
        <translation>Rétablir&#xa0;: rejoue un coup annulé (aussi Ctrl+Y)</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>Best Scores: the game&apos;s best-score table</source>
        <translation>Meilleurs scores&#xa0;: le tableau des meilleurs scores du jeu</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>Choose Game…: the selection window</source>
        <translation>Choisir un jeu…&#xa0;: la fenêtre de sélection</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open Rules File…: plays the rule sets of another file</source>
        <translation>Ouvrir un fichier de règles…&#xa0;: joue les jeux de règles d’un autre fichier</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Maj+R</translation>
    </message>
    <message>
        <source>Reload Rules: reads the game&apos;s rules file again</source>
        <translation>Recharger les règles&#xa0;: relit le fichier de règles du jeu</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save Game…: keeps the game in play in a file</source>
        <translation>Enregistrer la partie…&#xa0;: garde la partie en cours dans un fichier</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Load Game…: plays on a game saved in a file</source>
        <translation>Charger une partie…&#xa0;: reprend une partie enregistrée dans un fichier</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>Full Screen: the game over the whole screen, and back</source>
        <translation>Plein écran&#xa0;: le jeu sur tout l’écran, et retour</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>How to Play: this window</source>
        <translation>Comment jouer&#xa0;: cette fenêtre</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Entrée (pavé numérique)</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Character %1</source>
        <translation>Caractère %1</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>Clic</translation>
    </message>
    <message>
        <source>This game&apos;s moves</source>
        <translation>Les coups de ce jeu</translation>
    </message>
    <message>
        <source>none: this game binds no click and no key</source>
        <translation>aucun&#xa0;: ce jeu n’associe ni clic ni touche</translation>
    </message>
    <message>
        <source>No game is chosen yet: choose one in the selection window, and its moves are listed here.</source>
        <translation>Aucun jeu n’est encore choisi&#xa0;: choisissez-en un dans la fenêtre de sélection, et ses coups seront listés ici.</translation>
    </message>
    <message>
        <source>Keys of every game</source>
        <translation>Touches de tous les jeux</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A puzzle game for tile boards: the games it plays are rule sets in a file of its own, not written into the program.</source>
        <translation>Un jeu de réflexion sur des plateaux de cases&#xa0;: les jeux qu’il propose sont des jeux de règles dans un fichier à part, et non inscrits dans le programme.</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 the Tarnel developers</source>
        <translation>Copyright (C) 2026 les développeurs de Tarnel</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Tous droits réservés.</translation>
    </message>
    <message>
        <source>Files: %1</source>
        <translation>Fichiers&#xa0;: %1</translation>
    </message>
    <message>
        <source>none (kept in memory)</source>
        <translation>aucun (gardés en mémoire)</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Comment jouer</translation>
    </message>
    <message>
        <source>About Tarnel</source>
        <translation>À propos de Tarnel</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>About Tarnel</source>
        <translation>À propos de Tarnel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>How to Play</source>
        <translation>Comment jouer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>New Board</source>
        <translation>Nouveau plateau</translation>
    </message>
    <message>
        <source>Restart This Board</source>
        <translation>Recommencer ce plateau</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Best Scores</source>
        <translation>Meilleurs scores</translation>
    </message>
    <message>
        <source>Choose Game…</source>
        <translation>Choisir un jeu…</translation>
    </message>
    <message>
        <source>Open Rules File…</source>
        <translation>Ouvrir un fichier de règles…</translation>
    </message>
    <message>
        <source>Reload Rules</source>
        <translation>Recharger les règles</translation>
    </message>
    <message>
        <source>Colour-Blind Pieces</source>
        <translation>Pièces pour daltoniens</translation>
    </message>
    <message>
        <source>Animate Moves</source>
        <translation>Animer les coups</translation>
    </message>
    <message>
        <source>Save Game…</source>
        <translation>Enregistrer la partie…</translation>
    </message>
    <message>
        <source>Load Game…</source>
        <translation>Charger une partie…</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Plateau</translation>
    </message>
    <message>
        <source>Other Games</source>
        <translation>Autres jeux</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Plein écran</translation>
    </message>
</context>
<context>
    <name>SelectionWindow</name>
    <message>
        <source>Game:</source>
        <translation>Jeu&#xa0;:</translation>
    </message>
    <message>
        <source>Choose a game to read about it.</source>
        <translation>Choisissez un jeu pour lire sa description.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Jouer</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>%1st of %2 best</source>
        <translation>%1er des %2 meilleurs</translation>
    </message>
    <message>
        <source>%1nd of %2 best</source>
        <translation>%1e des %2 meilleurs</translation>
    </message>
    <message>
        <source>%1rd of %2 best</source>
        <translation>%1e des %2 meilleurs</translation>
    </message>
    <message>
        <source>%1th of %2 best</source>
        <translation>%1e des %2 meilleurs</translation>
    </message>
    <message>
        <source>New board (Undo brings back board %1)</source>
        <translation>Nouveau plateau (Annuler ramène le plateau %1)</translation>
    </message>
    <message>
        <source>Board %1</source>
        <translation>Plateau %1</translation>
    </message>
    <message>
        <source>%1 piece left</source>
        <translation>%1 pièce restante</translation>
    </message>
    <message>
        <source>%1 pieces left</source>
        <translation>%1 pièces restantes</translation>
    </message>
    <message>
        <source>Game over: %1</source>
        <translation>Partie terminée&#xa0;: %1</translation>
    </message>
    <message>
        <source>, not saved</source>
        <translation>, non enregistré</translation>
    </message>
    <message>
        <source>, not among the %1 best</source>
        <translation>, hors des %1 meilleurs</translation>
    </message>
    <message>
        <source>nothing selected</source>
        <translation>aucune sélection</translation>
    </message>
    <message>
        <source>%1 region</source>
        <translation>%1 zone</translation>
    </message>
    <message>
        <source>%1 regions</source>
        <translation>%1 zones</translation>
    </message>
    <message>
        <source>%1 piece selected in %2</source>
        <translation>%1 pièce sélectionnée dans %2</translation>
    </message>
    <message>
        <source>%1 pieces selected in %2</source>
        <translation>%1 pièces sélectionnées dans %2</translation>
    </message>
</context>
</TS>
