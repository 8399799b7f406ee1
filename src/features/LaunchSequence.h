// The launch after the selection window has been painted: the OpenGL context, the background
// and the renderer's warm-up come first; Start pressed meanwhile starts the game once they
// are done. One phase says where the launch is.
#pragma once

namespace features {

class LaunchSequence {
  public:
    enum class Phase {
        NotLaunched,    // before the launch began (a controller driven by tests)
        MakingContext,  // from the launch's start until the context is made
        StartWaiting,   // as MakingContext, and Start was pressed meanwhile
        Finishing,      // the context is made; the background and the warm-up follow
        Ready,          // launched: games start at once
        Failed,         // no OpenGL context could be made: the run ends
    };

    void begin() { phase_ = Phase::MakingContext; }
    // The context is made, or not. Returns whether Start was pressed while it was made.
    bool contextMade();
    void failed() { phase_ = Phase::Failed; }
    void finished() { phase_ = Phase::Ready; }

    // Start was pressed: true when the game must wait for the launch (remembered).
    bool deferStart();

    Phase phase() const { return phase_; }
    bool ready() const { return phase_ == Phase::Ready; }
    bool hasFailed() const { return phase_ == Phase::Failed; }

  private:
    Phase phase_ = Phase::NotLaunched;
};

}  // namespace features
