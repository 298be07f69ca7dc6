/*
 * Runs each opening on its own thread and keeps the Worker it shares with the UI thread alive
 * until that thread is joined: the pending one in m_current, the given-up ones in m_givenUp. The
 * worker's lock decides, once only, whether a close step was handed over before open returned.
 */
#include "app/recorder_opening.h"

#include <objbase.h>

#include <algorithm>
#include <utility>

RecorderOpening::~RecorderOpening() { WaitAll(); }

void RecorderOpening::Begin(OpenStep open, HWND window, UINT message) {
    Finish();
    m_current = std::make_unique<Worker>();
    Worker* worker = m_current.get();
    // Numbers start at 1, so the 0 that GiveUp returns never names an opening.
    worker->number = ++m_number;
    worker->thread = std::thread([worker, open = std::move(open), window, message] {
        // The multithreaded apartment: the capture graphs made here are used from
        // the capture threads and must not belong to this thread, which ends now.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const bool opened = open();
        // Taken under the same lock that GiveUp checks, so there are only two outcomes: GiveUp saw
        // returned and handed nothing over, or its close step is found here and run.
        CloseStep close;
        {
            std::lock_guard<std::mutex> guard(worker->lock);
            worker->returned = true;
            worker->opened = opened;
            close = std::move(worker->close);
        }
        if (close) close(opened);
        if (SUCCEEDED(com)) CoUninitialize();
        // Posted last, so by the time the window handles it the close step has run and the thread
        // is about to end, which keeps the join in EndGivenUp short.
        PostMessageW(window, message, worker->number, 0);
    });
}

bool RecorderOpening::IsNotice(WPARAM number) const { return m_current && number == m_current->number; }

bool RecorderOpening::Finish() {
    if (!m_current) return false;
    if (m_current->thread.joinable()) m_current->thread.join();
    const bool opened = m_current->opened;
    m_current.reset();
    return opened;
}

WPARAM RecorderOpening::GiveUp(CloseStep close) {
    if (!m_current) return 0;
    {
        std::lock_guard<std::mutex> guard(m_current->lock);
        if (m_current->returned) return 0;
        m_current->close = std::move(close);
    }
    const WPARAM number = m_current->number;
    m_givenUp.push_back(std::move(m_current));
    return number;
}

bool RecorderOpening::EndGivenUp(WPARAM number) {
    auto it = std::find_if(m_givenUp.begin(), m_givenUp.end(),
                           [number](const std::unique_ptr<Worker>& w) { return w->number == number; });
    if (it == m_givenUp.end()) return false;
    if ((*it)->thread.joinable()) (*it)->thread.join();
    m_givenUp.erase(it);
    return true;
}

void RecorderOpening::WaitAll() {
    Finish();
    for (const std::unique_ptr<Worker>& worker : m_givenUp)
        if (worker->thread.joinable()) worker->thread.join();
    m_givenUp.clear();
}
