// Exclusive hold of an SRW lock for one scope.
#pragma once

#include <windows.h>

class ScopedSrw {
public:
    explicit ScopedSrw(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~ScopedSrw() { ReleaseSRWLockExclusive(&lock_); }
    ScopedSrw(const ScopedSrw&) = delete;
    ScopedSrw& operator=(const ScopedSrw&) = delete;

private:
    SRWLOCK& lock_;
};
