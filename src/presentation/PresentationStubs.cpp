// TEMPORARY stand-ins so that everything links while the presentation is being written.
// The presentation's owner deletes this file.
#include "TarnelAppDelegate.h"

int32_t rotValue = 0;

void TarnelAppDelegate::drawBoard() {
    if (gameWindow) gameWindow->glView().makeCurrent();
}
void TarnelAppDelegate::drawPiece(BoardPiece*, float, float, float, float) {}
void TarnelAppDelegate::clearPieceSprites(int32_t) {}
void TarnelAppDelegate::loadBGTexture() {}
void TarnelAppDelegate::displayScores(const plist::Value&, int32_t highlight) {
    currHighlight = highlight;
}
void TarnelAppDelegate::scoresTimerFired(platform::Timer*) {}
