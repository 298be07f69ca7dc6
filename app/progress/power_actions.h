// Shutting the machine down and putting it to sleep, behind an interface so that
// the completion handling can be run without reaching either.
#pragma once

#include <functional>

class PowerActions {
public:
    virtual ~PowerActions() = default;
    // Asks Windows to shut down in 30 seconds (applications not forced, no restart).
    virtual void ShutdownSystem() = 0;
    // Puts the machine to sleep.
    virtual void SuspendSystem() = 0;
};

// The real actions, with the shutdown privilege enabled first. Refusals are logged.
class SystemPowerActions : public PowerActions {
public:
    void ShutdownSystem() override;
    void SuspendSystem() override;
};

// The power actions as the completion handling gets them: a shutdown asked while
// recordings are still being made whole (their copies) waits until they are, since
// the machine going down would leave them to the next start; sleep is at once (the
// copies go on after the wake). UI thread.
class PowerAfterCopies : public PowerActions {
public:
    // power: where the actions are carried out (followed when it changes); copying:
    // whether files are still being made whole.
    PowerAfterCopies(PowerActions*& power, std::function<bool()> copying)
        : m_power(power), m_copying(std::move(copying)) {}
    void ShutdownSystem() override;
    void SuspendSystem() override { m_power->SuspendSystem(); }
    // A copy may have ended: a waiting shutdown is carried out once none runs.
    void CopyEnded();
    bool ShutdownWaiting() const { return m_waiting; }

private:
    PowerActions*& m_power;
    std::function<bool()> m_copying;
    bool m_waiting = false;
};
