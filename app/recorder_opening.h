// A recorder's devices and first file opened on a worker thread: opening the
// devices takes a while (unbounded with a driver that hangs), and the window must
// show the countdown meanwhile and answer a stop at once. The worker tells the
// window by a posted message. An opening given up (a stop during the countdown)
// closes what it opened on its own worker when its opening ends.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class RecorderOpening {
public:
    using OpenStep = std::function<bool()>;
    // What an opening given up does once its open step has returned, with what
    // the step returned; on the worker.
    using CloseStep = std::function<void(bool opened)>;

    RecorderOpening() = default;
    ~RecorderOpening();  // waits for every worker still running
    RecorderOpening(const RecorderOpening&) = delete;
    RecorderOpening& operator=(const RecorderOpening&) = delete;

    // UI thread. Runs open on a worker; when it has returned, posts message to
    // window with wParam = this opening's number (see IsNotice). An opening still
    // pending is finished first.
    void Begin(OpenStep open, HWND window, UINT message);
    // UI thread. Begun and neither finished nor given up.
    bool Pending() const { return m_current != nullptr; }
    // UI thread. Whether a posted wParam tells that the pending opening is done
    // (a notice of an opening already finished is stale).
    bool IsNotice(WPARAM number) const;
    // UI thread. Waits for the worker and returns what open returned; false when
    // nothing was pending. The opening is over after it.
    bool Finish();
    // UI thread. Gives the pending opening up without waiting for it: close runs
    // on its worker once open has returned, and the window is told as for any
    // opening (EndGivenUp). Returns the opening's number, or 0 when its open step
    // had already returned: nothing was handed over, and the caller Finishes it.
    WPARAM GiveUp(CloseStep close);
    // UI thread. A notice of an opening given up: its worker has ended and is
    // joined. false when number is not one of them.
    bool EndGivenUp(WPARAM number);
    // UI thread. Openings given up whose workers have not told yet.
    bool ClosingGivenUp() const { return !m_givenUp.empty(); }
    // UI thread. Waits for every worker, the pending one finished.
    void WaitAll();

private:
    // What the UI thread and one worker share.
    struct Worker {
        std::thread thread;
        WPARAM number = 0;
        std::mutex lock;
        bool returned = false;  // open has returned (under lock)
        bool opened = false;    // what it returned (under lock)
        CloseStep close;        // set when given up before open returned (under lock)
    };

    std::unique_ptr<Worker> m_current;
    std::vector<std::unique_ptr<Worker>> m_givenUp;
    WPARAM m_number = 0;
};
