#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace maruclock::test {

// Records what the null sink "null" of the private PulseAudio server of
// scripts/with-xvfb --pulse plays, through its monitor, as 8 kHz mono samples.
//
// An idle null sink renders nothing, so its monitor delivers nothing between
// sounds. A stream of silence played alongside keeps the sink rendering, which
// makes the recording a timeline in real time: sample n is n / kRate seconds after
// the recording began. The null sink adds no noise: what is not played is 0.
// The recorder writes to a file, so the recording goes on while the test sleeps.
class SinkRecorder {
public:
    static constexpr int kRate = 8000;

    SinkRecorder();
    ~SinkRecorder();

    // True once the samples flow; needs PULSE_SERVER.
    bool start(int timeoutMs = 10'000);
    // Takes in what has been recorded so far.
    void collect();
    std::size_t size() const { return m_Samples.size(); }

    // The starts, in seconds from the beginning of the recording, of the sounds
    // heard from sample `from` on: a sound is louder than kLoud and a new one begins
    // after at least kQuietGap seconds below it.
    std::vector<double> sounds(std::size_t from = 0) const;

    static constexpr int kLoud = 500;       // the bell peaks near 9000
    static constexpr double kQuietGap = 0.2; // the bell is heard for about 0.15 s

private:
    QTemporaryDir m_Dir;
    QFile m_File;
    QProcess m_Silence;
    QProcess m_Recorder;
    std::vector<std::int16_t> m_Samples;
};

} // namespace maruclock::test
