// TEMPORARY stand-ins so that everything links while the engine is being written.
// The engine's owner deletes this file.
#include "TarnelAppDelegate.h"

// The bodies in this list leave the board, the score and the event queue untouched, so a call
// returns at once and the game state stays as it was.
void TarnelAppDelegate::setupGame() {}
void TarnelAppDelegate::setPieceColor(BoardPiece*) {}
BoardPiece* TarnelAppDelegate::getBoardPieceAtX(int32_t, int32_t) { return nullptr; }
// Null means no cell lies there; the mouse handling in checkUserEvents tests for it before it
// reads pieceID.
BoardPiece* TarnelAppDelegate::getBoardPieceAtWindowX(float, float) { return nullptr; }
void TarnelAppDelegate::processEvents(platform::Timer*) {}
void TarnelAppDelegate::checkForEvents() {}
void TarnelAppDelegate::processEvent(GameEvent*) {}
void TarnelAppDelegate::performActionGetRemainingPieceCount(GameVariable*) {}
void TarnelAppDelegate::checkUserEvents(platform::Timer*) {}
void TarnelAppDelegate::processUserEvent(UserEvent*) {}
void TarnelAppDelegate::inputArrived() {}
// A region of 0 pieces; flags is left as the caller filled it.
uint32_t TarnelAppDelegate::getRegionColorCountForPiece(BoardPiece*, int32_t*) { return 0; }
void TarnelAppDelegate::selectRegionColorPieces(BoardPiece*, int32_t*) {}
void TarnelAppDelegate::deSelectRegionColorPieces(BoardPiece*, int32_t*) {}
void TarnelAppDelegate::performActionCollapseInDirection(int32_t) {}
void TarnelAppDelegate::performActionCollapseEmptyRows(int32_t) {}
void TarnelAppDelegate::performActionCollapseFullRows(int32_t) {}
void TarnelAppDelegate::performActionCheckForGameCompletion() {}
void TarnelAppDelegate::performActionCheckBestScores(GameAction*) {}
// An empty string, so no path is named.
std::string TarnelAppDelegate::bestScoresPath() const { return {}; }
