// The game's application: what the toolkit's loop runs, the game controller.
#include "app/Application.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "TarnelAppDelegate.h"
#include "platform/QtApplication.h"
#include "platform/Toolkit.h"

namespace app {

namespace {

// Carries the command line's choices into the game controller and ties the controller's life to
// the toolkit's loop. The board size, rules file and game name are first only stored. buildGame
// creates the controller and gives it the size and board number, so askBoardSize has to come
// before it. The rules file and game name are read later, when the controller calls onLaunched.
// finishLaunching uses the controller unchecked and so needs buildGame first, while destroyGame
// also copes with no controller.
class TarnelApplication : public platform::Application {
  public:
    int checkRulesFile(platform::Toolkit& toolkit, const std::string& file) override {
        std::string path = file;
        if (path.empty()) {
            // This controller lives only for this block, to find the path; controller_ is not
            // touched.
            TarnelAppDelegate controller(toolkit);
            path = controller.rulesPath();
        }
        if (path.empty()) {
            // The game's folder was not found (the line above says why): no file of its own.
            std::printf(
                "tarnel: the game has no rules file of its own to check; name one: "
                "tarnel --check FILE\n");
            return 1;
        }
        return TarnelAppDelegate::checkRulesFile(path);
    }

    void buildGame(platform::Toolkit& toolkit, const std::optional<std::string>& game,
                   std::optional<uint32_t> board) override {
        game_ = game;
        controller_ = std::make_unique<TarnelAppDelegate>(toolkit);
        controller_->boardNumbers.askFirst(board);
        if (size_) {
            controller_->boardSize = *size_;
            controller_->boardSizeFromCommandLine = true;
        }
        // Without a context the run ends, after the alert that says so. A game named on the
        // command line starts once the launch has its context.
        controller_->onLaunched = [this](bool ok) {
            // The callback captures this, so the application must outlive the controller's use of
            // it.
            if (!ok) {
                platform::exitApplication(1);
                return;
            }
            // A rules file takes precedence: with both given, the game name only goes along to
            // openRulesFile, as an empty string if none was named.
            if (rulesFile_) {
                const int started = controller_->openRulesFile(*rulesFile_, game_.value_or(""));
                if (started != 0) platform::exitApplication(started);
            } else if (game_) {
                const int started = controller_->startGameNamed(*game_);
                if (started != 0) platform::exitApplication(started);
            }
        };
    }

    void playRulesFile(const std::string& path) override { rulesFile_ = path; }

    // An empty result means the size was accepted; otherwise the text is the message to show. A
    // refused size also clears one accepted earlier.
    std::string askBoardSize(const std::string& text) override {
        size_ = features::parseBoardSize(text);
        if (size_) return {};
        return "--size needs a width and a height from " + std::to_string(features::kBoardSideMin) +
               " to " + std::to_string(features::kBoardSideMax) + " and colours from " +
               std::to_string(features::kColoursMin) + " to " +
               std::to_string(features::kColoursMax) + " (such as 12x10x5), or Standard, not '" +
               text + "'.";
    }

    void finishLaunching() override { controller_->applicationDidFinishLaunching(); }

    void destroyGame() override {
        // The controller must hear of the end while it still exists, so this precedes the reset.
        if (controller_) controller_->applicationWillTerminate();
        controller_.reset();
    }

  private:
    std::optional<std::string> game_;
    std::optional<std::string> rulesFile_;
    std::optional<features::BoardSize> size_;
    std::unique_ptr<TarnelAppDelegate> controller_;
};

}  // namespace

int run(int argc, char** argv) {
    TarnelApplication application;
    return platform::runApplication(argc, argv, application);
}

}  // namespace app
