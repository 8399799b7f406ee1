// TEMPORARY stand-ins so that everything links while the shell is being written.
// The shell's owner deletes this file.
#include "TarnelAppDelegate.h"

float winWidth = 1024.0f;
float winHeight = 768.0f;

TarnelAppDelegate::TarnelAppDelegate(platform::Toolkit& tk) : toolkit(tk) {}
TarnelAppDelegate::~TarnelAppDelegate() = default;
void TarnelAppDelegate::applicationDidFinishLaunching() {}
bool TarnelAppDelegate::initWindow() { return false; }
void TarnelAppDelegate::setupGameSelections() {}
void TarnelAppDelegate::selectGame(void*) {}
void TarnelAppDelegate::startGame(void*) {}
void TarnelAppDelegate::checkMenuAction(platform::MenuItem*) {}
