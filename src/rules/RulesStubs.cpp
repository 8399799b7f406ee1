// TEMPORARY stand-ins so that everything links while the rules are being written.
// The rules' owner deletes this file.
#include "TarnelAppDelegate.h"

GameEvent* TarnelAppDelegate::isEventSupported(int32_t) { return nullptr; }
UserEvent* TarnelAppDelegate::isUserEventSupported(uint32_t) { return nullptr; }
// checkMenuAction takes null as a key without a user event and does nothing more with the choice.
UserEvent* TarnelAppDelegate::charIsUserAction(int8_t) { return nullptr; }
UserEvent* TarnelAppDelegate::mouseUpIsUserAction() { return nullptr; }
UserEvent* TarnelAppDelegate::mouseDownIsUserAction() { return nullptr; }
GameVariable* TarnelAppDelegate::getVariable(int32_t) { return nullptr; }
void TarnelAppDelegate::addEventToQueue(GameEvent*) {}
bool TarnelAppDelegate::queueEventOfType(uint32_t) { return false; }
// startGame tests this result before it deals a board: a null pointer ends the start there, and
// startGameNamed then reports that the rule set makes no game.
std::unique_ptr<GameInfo> TarnelAppDelegate::createStructsFromRulesDict(const plist::Value*) {
    return nullptr;
}
void TarnelAppDelegate::createTestRulesDict() {}
// An empty dictionary, so looking up a key in it finds nothing.
plist::Value TarnelAppDelegate::createTestGameTwo() { return plist::Value::dictionary(); }
plist::Value TarnelAppDelegate::createZoredeRules() { return plist::Value::dictionary(); }
std::string TarnelAppDelegate::rulesPath() const { return {}; }
