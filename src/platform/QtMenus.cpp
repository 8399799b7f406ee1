// Menus on Qt.
#include "platform/QtMenus.h"

#include <QEvent>

#include "platform/QtGameWindow.h"
#include "platform/QtToolkitInternal.h"

namespace platform {

MenuItem* QtMenu::itemAt(int index) {
    if (index < 0 || index >= itemCount()) return nullptr;
    return items[static_cast<size_t>(index)].get();
}

// Returning true stops the event before the action's own handling, so the key does not trigger the
// item a second time; a disabled item still uses up its key.
bool ShortcutFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Shortcut) return false;
    if (!item_.action->isEnabled()) return true;
    if (d_.game) {
        InputEvent e;
        e.type = InputEvent::KeyDown;
        e.characters = item_.keyEquivalent();
        const QKeySequence seq = keySequence(item_.keyEquivalent(), 0);
        e.keyCode = seq.isEmpty() ? 0 : desktopKeyCode(seq[0].key());
        d_.game->gl->record(std::move(e));
    }
    // The triggered handlers run inside activate, so the flag is up just while they do.
    d_.keyDownMenuAction = true;
    item_.action->activate(QAction::Trigger);
    d_.keyDownMenuAction = false;
    return true;
}

void QtToolkit::Impl::refreshGameShortcuts() {
    for (auto& [action, defaults] : gameShortcuts) {
        QList<QKeySequence> keys;
        // Starts from the defaults, not the current list, so a key comes back once no "Actions"
        // item holds it: with Ctrl+Y taken, Redo keeps Ctrl+Shift+Z alone.
        for (const QKeySequence& k : defaults) {
            bool taken = false;
            for (QAction* a : actionItems) taken = taken || a->shortcuts().contains(k);
            if (!taken) keys.push_back(k);
        }
        if (keys != action->shortcuts()) action->setShortcuts(keys);
    }
}

}  // namespace platform
