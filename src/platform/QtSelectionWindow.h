// The selection window on Qt: the form's widgets behind the game's selection window, and the
// launch's wait for its first paint.
#pragma once

#include <QComboBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/MyWindow.h"
#include "platform/QtToolkitInternal.h"
#include "platform/Toolkit.h"

class QEvent;

namespace platform {

class QtSelectionWindow : public SelectionWindow {
  public:
    explicit QtSelectionWindow(MyWindow* w) : w_(w) {
        QObject::connect(w->gameList(), &QComboBox::activated, w, [this](int) {
            if (select_) select_();
        });
        QObject::connect(w->startButton(), &QPushButton::clicked, w, [this] {
            if (start_) start_();
        });
    }
    void removeAllItems() override { w_->gameList()->clear(); }
    void addItem(const std::string& t) override {
        w_->gameList()->addItem(QString::fromStdString(t));
    }
    std::vector<std::string> itemTitles() const override {
        std::vector<std::string> out;
        for (int i = 0; i < w_->gameList()->count(); ++i)
            out.push_back(w_->gameList()->itemText(i).toStdString());
        return out;
    }
    std::string titleOfSelectedItem() const override {
        return w_->gameList()->currentText().toStdString();
    }
    bool selectItem(const std::string& t) override {
        const int index = w_->gameList()->findText(QString::fromStdString(t));
        if (index < 0) return false;
        w_->gameList()->setCurrentIndex(index);
        return true;
    }
    void setDescription(const std::string& t) override {
        // The hint asks the player to choose; once something is shown (a game's description,
        // even an empty one), it has served.
        w_->descriptionView()->setPlaceholderText(QString());
        w_->descriptionView()->setPlainText(QString::fromStdString(t));
    }
    std::string description() const override {
        return w_->descriptionView()->toPlainText().toStdString();
    }
    void close() override {
        w_->closingToStart = true;
        w_->close();
        w_->closingToStart = false;
    }
    void show() override {
        w_->show();
        w_->raise();
        w_->activateWindow();
    }
    bool isVisible() const override { return w_->isVisible(); }
    void onSelect(std::function<void()> a) override { select_ = std::move(a); }
    void onStart(std::function<void()> a) override { start_ = std::move(a); }

  private:
    MyWindow* w_;
    std::function<void()> select_, start_;
};

// Notes the selection window's first paint, and lets what waits for it run right after.
class FirstPaintFilter : public QObject {
  public:
    explicit FirstPaintFilter(QtToolkit::Impl& d) : QObject(d.selection), d_(d) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override;

  private:
    QtToolkit::Impl& d_;
};

}  // namespace platform
