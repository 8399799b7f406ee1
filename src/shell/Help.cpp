// The Help menu's How to Play and the application menu's About: texts composed by
// features/HowToPlay, shown in the toolkit's text window beside the game.
#include "TarnelAppDelegate.h"
#include "features/HowToPlay.h"

std::string TarnelAppDelegate::howToPlayText() {
    if (gameInfo) return features::composeHowToPlay(gameInfo.get());
    // Before a game starts: the one chosen in the selection window.
    std::unique_ptr<GameInfo> chosen = currentRules ? convertQuietly(*currentRules) : nullptr;
    return features::composeHowToPlay(chosen.get());
}

void TarnelAppDelegate::performHelpCommand(platform::HelpCommand command) {
    if (command == platform::HelpCommand::HowToPlay)
        toolkit.showTextWindow(features::kHowToPlayTitle, howToPlayText());
    else
        toolkit.showTextWindow(
            features::kAboutTitle,
            features::composeAbout(features::buildVersion(), toolkit.applicationFolder()));
}
