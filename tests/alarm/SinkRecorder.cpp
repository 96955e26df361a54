/*
 * Runs pacat and parec as child processes: one feeds zeros from /dev/zero to the sink, the other
 * writes the sink's monitor to a raw file. start() launches both and opens that file for reading,
 * collect() appends to m_Samples what the file has gained, and sounds() searches those samples for
 * onsets. start() has to succeed first, because it opens the file that collect() reads.
 */
#include "SinkRecorder.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>

namespace maruclock::test {

namespace {

QStringList streamArguments()
{
    return {QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
        QStringLiteral("--rate=%1").arg(SinkRecorder::kRate), QStringLiteral("--latency-msec=20")};
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // SIGTERM gets 3 seconds to take effect before the process is killed, so a stuck child delays
    // the end of a test by a bounded time.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

SinkRecorder::SinkRecorder()
{
    m_Silence.setStandardOutputFile(QProcess::nullDevice());
    m_Silence.setStandardInputFile(QStringLiteral("/dev/zero"));
    m_File.setFileName(m_Dir.filePath(QStringLiteral("null.monitor.raw")));
    m_Recorder.setStandardOutputFile(m_File.fileName());
    m_Recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SinkRecorder::~SinkRecorder()
{
    stop(m_Recorder);
    stop(m_Silence);
}

bool SinkRecorder::start(int timeoutMs)
{
    if (std::getenv("PULSE_SERVER") == nullptr)
        return false;
    m_Silence.start(QStringLiteral("pacat"), streamArguments() << QStringLiteral("--playback")
                                                               << QStringLiteral("--device=null"));
    m_Recorder.start(QStringLiteral("parec"), streamArguments() << QStringLiteral("--device=null.monitor"));
    if (!m_Silence.waitForStarted(timeoutMs) || !m_Recorder.waitForStarted(timeoutMs)
        || !m_File.open(QIODevice::ReadOnly))
        return false;
    QElapsedTimer waited;
    waited.start();
    // A started process does not yet mean flowing audio, so success waits for the first sample; a
    // recorder that exits ends the wait early.
    while (m_Samples.empty()) {
        if (waited.elapsed() > timeoutMs || m_Recorder.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
        collect();
    }
    return true;
}

void SinkRecorder::collect()
{
    // Whole samples only; a half-written one is read next time.
    const qint64 whole = (m_File.size() - m_File.pos()) / 2;
    if (whole <= 0)
        return;
    const auto first = m_Samples.size();
    m_Samples.resize(first + static_cast<std::size_t>(whole));
    m_File.read(reinterpret_cast<char*>(m_Samples.data() + first), whole * 2);
}

std::vector<double> SinkRecorder::sounds(std::size_t from) const
{
    // 0.2 s at 8000 samples a second is 1600 samples. A shorter quiet run, such as a zero crossing
    // inside a sound, adds no new start.
    const auto gap = static_cast<std::size_t>(kQuietGap * kRate);
    std::vector<double> starts;
    std::size_t quiet = gap; // the recording begins as if after a long silence
    for (std::size_t i = from; i < m_Samples.size(); ++i) {
        if (std::abs(m_Samples[i]) <= kLoud) {
            ++quiet;
            continue;
        }
        if (quiet >= gap)
            starts.push_back(static_cast<double>(i) / kRate);
        quiet = 0;
    }
    return starts;
}

} // namespace maruclock::test
