// Keys on Qt.
#include "platform/QtKeys.h"

#include "platform/Toolkit.h"

namespace platform {

// Qt's key to the desktop virtual key code the game compares (the key's place on a US
// keyboard; shifted symbols share their key's code). Keys without one give 0.
uint16_t desktopKeyCode(int key) {
    // Qt names a key by the symbol it produces, not by its place, so each shifted symbol is listed
    // beside its plain one: Shift+1 on a US keyboard arrives as Key_Exclam and gives 18, just as
    // Key_1 does. On a layout with "/" above 7, that press arrives as Key_Slash and gives 44, not
    // the 26 of Key_7.
    switch (key) {
        case Qt::Key_A:
            // A shares 0 with the default case, so the code alone cannot tell A from an unlisted
            // key; recordKey also passes on the typed text.
            return 0;
        case Qt::Key_S:
            return 1;
        case Qt::Key_D:
            return 2;
        case Qt::Key_F:
            return 3;
        case Qt::Key_H:
            return 4;
        case Qt::Key_G:
            return 5;
        case Qt::Key_Z:
            return 6;
        case Qt::Key_X:
            return 7;
        case Qt::Key_C:
            return 8;
        case Qt::Key_V:
            return 9;
        case Qt::Key_B:
            return 11;
        case Qt::Key_Q:
            return 12;
        case Qt::Key_W:
            return 13;
        case Qt::Key_E:
            return 14;
        case Qt::Key_R:
            return 15;
        case Qt::Key_Y:
            return 16;
        case Qt::Key_T:
            return 17;
        case Qt::Key_1:
        case Qt::Key_Exclam:
            return 18;
        case Qt::Key_2:
        case Qt::Key_At:
            return 19;
        case Qt::Key_3:
        case Qt::Key_NumberSign:
            return 20;
        case Qt::Key_4:
        case Qt::Key_Dollar:
            return 21;
        // The codes do not rise with the digits: 6 gives 22 but 5 gives 23, and 9 gives 25 but 7
        // gives 26. They cannot be worked out from the digit.
        case Qt::Key_6:
        case Qt::Key_AsciiCircum:
            return 22;
        case Qt::Key_5:
        case Qt::Key_Percent:
            return 23;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 24;
        case Qt::Key_9:
        case Qt::Key_ParenLeft:
            return 25;
        case Qt::Key_7:
        case Qt::Key_Ampersand:
            return 26;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 27;
        case Qt::Key_8:
        case Qt::Key_Asterisk:
            return 28;
        case Qt::Key_0:
        case Qt::Key_ParenRight:
            return 29;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 30;
        case Qt::Key_O:
            return 31;
        case Qt::Key_U:
            return 32;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 33;
        case Qt::Key_I:
            return 34;
        case Qt::Key_P:
            return 35;
        // Qt reports the main Return key and the keypad's Enter as different keys. Enter gives 76
        // further down, so a comparison with kKeyCodeReturn alone does not match it.
        case Qt::Key_Return:
            return kKeyCodeReturn;
        case Qt::Key_L:
            return 37;
        case Qt::Key_J:
            return 38;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 39;
        case Qt::Key_K:
            return 40;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 41;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 42;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 43;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 44;
        case Qt::Key_N:
            return 45;
        case Qt::Key_M:
            return 46;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 47;
        // Shift+Tab arrives from Qt as Key_Backtab, not as Key_Tab with a modifier.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 48;
        case Qt::Key_Space:
            return kKeyCodeSpace;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 50;
        // Backspace and the forward Delete key stay distinct: 51 here, 117 for Key_Delete.
        case Qt::Key_Backspace:
            return 51;
        case Qt::Key_Escape:
            return kKeyCodeEscape;
        case Qt::Key_Enter:
            return 76;
        // The function keys have no regular order either: F5 gives 96, F3 99 and F1 122, so a
        // range test on the codes would not pick them out.
        case Qt::Key_F5:
            return 96;
        case Qt::Key_F6:
            return 97;
        case Qt::Key_F7:
            return 98;
        case Qt::Key_F3:
            return 99;
        case Qt::Key_F8:
            return 100;
        case Qt::Key_F9:
            return 101;
        case Qt::Key_F11:
            return 103;
        case Qt::Key_F10:
            return 109;
        case Qt::Key_F12:
            return 111;
        case Qt::Key_Home:
            return 115;
        case Qt::Key_PageUp:
            return 116;
        case Qt::Key_Delete:
            return 117;
        case Qt::Key_F4:
            return 118;
        case Qt::Key_End:
            return 119;
        case Qt::Key_F2:
            return 120;
        case Qt::Key_PageDown:
            return 121;
        case Qt::Key_F1:
            return 122;
        case Qt::Key_Left:
            return 123;
        case Qt::Key_Right:
            return 124;
        case Qt::Key_Down:
            return 125;
        case Qt::Key_Up:
            return 126;
        // Keys that land here are still recorded by recordKey, with code 0 and whatever text they
        // typed.
        default:
            return 0;
    }
}

// How a menu shows a key equivalent.
QString keyLabel(const std::string& key) {
    // These four characters would show as blank or unreadable in a menu, so they get names. The
    // names must be ones QKeySequence can parse, because keySequence builds its shortcut text from
    // them.
    if (key == " ") return QStringLiteral("Space");
    if (key == "\r") return QStringLiteral("Return");
    if (key == "\x1b") return QStringLiteral("Esc");
    if (key == "\t") return QStringLiteral("Tab");
    // Other keys show as capitals: "n" becomes "N". An empty key gives an empty label.
    return QString::fromStdString(key).toUpper();
}

// A key equivalent with modifiers as a Qt shortcut. The primary modifier (Command) is Ctrl.
QKeySequence keySequence(const std::string& key, unsigned mask) {
    // Builds the text that Qt parses: key "n" with Command and Shift becomes "Ctrl+Shift+N", and a
    // mask of 0 leaves just the label.
    QString text;
    if (mask & kModifierCommand) text += QStringLiteral("Ctrl+");
    // Ctrl already stands for Command, so Control becomes Meta; mapping both to Ctrl would make
    // two different equivalents collide.
    if (mask & kModifierControl) text += QStringLiteral("Meta+");
    if (mask & kModifierOption) text += QStringLiteral("Alt+");
    if (mask & kModifierShift) text += QStringLiteral("Shift+");
    // PortableText reads the English names used here in any locale; NativeText would expect
    // translated ones.
    return QKeySequence::fromString(text + keyLabel(key), QKeySequence::PortableText);
}

}  // namespace platform
