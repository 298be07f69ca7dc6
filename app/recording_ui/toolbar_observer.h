// How the recording toolbar asks its owner (the main window) to stop, pause and
// resume the recording.
#pragma once

class ToolbarObserver {
public:
    virtual ~ToolbarObserver() = default;
    // Stop the recording.
    virtual void onStopRecord() = 0;
    // The pause option was clicked: pause a running recording, resume a paused one.
    // The option toggles itself after the call.
    virtual void onPauseClicked() = 0;
};
