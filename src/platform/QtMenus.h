// Menus on Qt: the menu items as QActions, and the shortcuts of the "Actions" items.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/QtKeys.h"
#include "platform/QtToolkit.h"
#include "platform/Toolkit.h"

class QEvent;

namespace platform {

class QtMenuItem;

class QtMenu : public Menu {
  public:
    int itemCount() const override { return static_cast<int>(items.size()); }
    MenuItem* itemAt(int index) override;
    std::vector<std::unique_ptr<QtMenuItem>> items;
};

class QtMenuItem : public MenuItem {
  public:
    QtMenuItem(QAction* a, std::string title) : action(a), title_(std::move(title)) { refresh(); }
    std::string title() const override { return title_; }
    void setTitle(const std::string& t) override {
        title_ = t;
        refresh();
    }
    bool isEnabled() const override { return action->isEnabled(); }
    void setEnabled(bool e) override { action->setEnabled(e); }
    std::string keyEquivalent() const override { return key_; }
    unsigned keyEquivalentModifierMask() const override { return mask_; }
    void setKeyEquivalent(const std::string& key, unsigned mask) override {
        key_ = key;
        mask_ = mask;
        refresh();
        if (keyChanged) keyChanged();
    }
    Menu* submenu() override { return sub.get(); }
    bool isChecked() const override { return action->isChecked(); }
    void setChecked(bool checked) override {
        action->setCheckable(true);
        action->setChecked(checked);
    }

    QAction* action;
    std::unique_ptr<QtMenu> sub;
    std::function<void()> keyChanged;

  private:
    // A bare key is only shown beside the title (after a tab, as menus show shortcuts), never
    // made a shortcut: a shortcut would swallow the key before the game window saw it.
    void refresh() {
        QString text = QString::fromStdString(title_).replace(QLatin1Char('&'), "&&");
        if (!key_.empty() && mask_ == 0) {
            action->setShortcut(QKeySequence());
            // In the player's language, as Qt names the keys of shortcuts.
            const QKeySequence bare = keySequence(key_, 0);
            text += QLatin1Char('\t') +
                    (bare.isEmpty() ? keyLabel(key_) : bare.toString(QKeySequence::NativeText));
        } else if (!key_.empty()) {
            action->setShortcut(keySequence(key_, mask_));
        } else {
            action->setShortcut(QKeySequence());
        }
        action->setText(text);
    }

    std::string title_, key_;
    unsigned mask_ = 0;
};

// An "Actions" item chosen by its shortcut (one with modifiers): the key goes to the game
// window like any press, and the item runs knowing it came from the keyboard, so that the
// key acts once.
class ShortcutFilter : public QObject {
  public:
    ShortcutFilter(QtToolkit::Impl& d, QtMenuItem& item)
        : QObject(item.action), d_(d), item_(item) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override;

  private:
    QtToolkit::Impl& d_;
    QtMenuItem& item_;
};

}  // namespace platform
