/*
 * Closed files are queued under one mutex and finished one at a time on a single worker thread,
 * which the first Add starts. m_added counts files in and m_reported counts reports begun, while
 * the queue and m_working tell Progress, IsIdle and WaitIdle what is still under way. The
 * condition variable wakes the worker for a new file or a stop, and wakes waiters once a file's
 * report has returned.
 */
#include "engine/recording_finisher.h"

#include "common/thread_name.h"

CRecordingFinisher::CRecordingFinisher(Report report, Step step)
    : m_report(std::move(report)), m_step(std::move(step)) {}

CRecordingFinisher::~CRecordingFinisher() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the worker's wait sees it; the worker still drains the queue, so
        // the join below waits for every queued file.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void CRecordingFinisher::Add(const ClosedFile& file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(file);
    ++m_added;
    // Started under the lock, so two Adds never make two workers.
    if (!m_worker.joinable()) m_worker = std::thread(&CRecordingFinisher::Run, this);
    m_changed.notify_all();
}

bool CRecordingFinisher::AllReported() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reported == m_added;
}

FinisherProgress CRecordingFinisher::Progress() {
    std::lock_guard<std::mutex> lock(m_mutex);
    FinisherProgress progress;
    progress.files = static_cast<int>(m_queue.size()) + (m_working ? 1 : 0);
    if (m_working) progress.permille = m_permille;
    return progress;
}

bool CRecordingFinisher::IsIdle() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.empty() && !m_working;
}

void CRecordingFinisher::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_working; });
}

// The worker: a stop request still lets every queued file be finished.
void CRecordingFinisher::Run() {
    NameCurrentThread(L"recording finisher");
    SetCopyProgress(&m_permille);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) return;
        const ClosedFile file = m_queue.front();
        m_queue.pop_front();
        m_working = true;
        m_permille = -1;
        // Unlocked for the step so Add, Progress and IsIdle never wait on a copy.
        lock.unlock();
        const FinishedFile finished = m_step(file);
        lock.lock();
        const bool last = m_queue.empty();
        // Counted before the report, so AllReported can be true while a report is still running.
        ++m_reported;
        lock.unlock();
        if (m_report) m_report(finished, last);
        lock.lock();
        // Cleared only after the report has returned, so IsIdle and WaitIdle wait for the report
        // too.
        m_working = false;
        m_changed.notify_all();
    }
}
