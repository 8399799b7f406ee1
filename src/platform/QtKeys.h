// Keys on Qt: the game's key codes for Qt's keys, and key equivalents as menus show them and
// as Qt shortcuts.
#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <string>

namespace platform {

uint16_t desktopKeyCode(int key);
QString keyLabel(const std::string& key);
QKeySequence keySequence(const std::string& key, unsigned mask);

}  // namespace platform
