// The Help menu's How to Play and the application menu's About: texts composed by
// features/HowToPlay, shown in the toolkit's text window beside the game.
#include "TarnelAppDelegate.h"
#include "features/HowToPlay.h"

std::string TarnelAppDelegate::howToPlayText() {
    const features::Translate translate = [this](const char* context, const char* text) {
        return toolkit.translate(context, text);
    };
    if (gameInfo) return features::composeHowToPlay(gameInfo.get(), translate);
    // Before a game starts: the one chosen in the selection window.
    std::unique_ptr<GameInfo> chosen = currentRules ? convertQuietly(*currentRules) : nullptr;
    return features::composeHowToPlay(chosen.get(), translate);
}

void TarnelAppDelegate::performHelpCommand(platform::HelpCommand command) {
    if (command == platform::HelpCommand::HowToPlay)
        toolkit.showTextWindow(toolkit.translate("HowToPlay", features::kHowToPlayTitle),
                               howToPlayText());
    else
        toolkit.showTextWindow(
            toolkit.translate("HowToPlay", features::kAboutTitle),
            features::composeAbout(features::buildVersion(), toolkit.applicationFolder(),
                                   [this](const char* context, const char* text) {
                                       return toolkit.translate(context, text);
                                   }));
}
