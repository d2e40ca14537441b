// Guards for gtest's stdout and stderr capture. gtest aborts the whole program
// when a capture starts while another is open, so an ASSERT that returns (or
// an exception that leaves) before the text is read would take every later
// test down with it; a guard closes its capture however its scope ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <void (*Start)(), std::string (*Finish)()>
class CapturedStream {
public:
    CapturedStream() { Start(); }
    // Left unread: whatever was printed is dropped.
    ~CapturedStream() { text(); }

    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    // Ends the capture and returns what was printed since the guard was made;
    // once ended, returns that same text again.
    std::string text()
    {
        if (m_open) {
            m_open = false;
            m_text = Finish();
        }
        return m_text;
    }

private:
    bool m_open = true;
    std::string m_text;
};

using CapturedStdout = CapturedStream<testing::internal::CaptureStdout, testing::internal::GetCapturedStdout>;
using CapturedStderr = CapturedStream<testing::internal::CaptureStderr, testing::internal::GetCapturedStderr>;
