// The toolkit's floors that bench/idle-vs-xclock measures beside the clock: Qt Widgets
// programs that show one frameless window the size of the clock's and do as little
// as a clock could.
//
//   maruclock_floor_window                 an empty window: the floor of memory
//   maruclock_floor_window --label         a window showing one text label: the
//                                          floor of a start that sets up fonts
//   maruclock_floor_window --repaint N     a window with an alpha channel that
//                                          wakes from a timerfd each wall-clock
//                                          second and repaints N x N pixels at once:
//                                          the floor of a tick
//   maruclock_floor_window --beep          the same, repainting 2 x 2 pixels, that
//                                          also plays the desktop's bell every half
//                                          second as the alarm does, through
//                                          libcanberra from the server's sample cache
//                                          (the clock's CanberraSound), on the GUI
//                                          thread, waiting for each answer (which the
//                                          clock must not): the floor of a beeping
//                                          alarm
//
// Images go through the X socket, MIT-SHM off, as the clock sends them, unless
// QT_XCB_NO_MITSHM says otherwise.
#include "platform/CanberraSound.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The clock's default client area of 2775 x 2535 twips at 96 DPI, plus its border.
constexpr int kWidth = 185 + 8;
constexpr int kHeight = 169 + 8;
// As the alarm beeps.
constexpr int kBeepIntervalMs = 500;

// Fills its square with another colour each second.
class TickWindow : public QWidget {
public:
    explicit TickWindow(int side)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
          m_Square((kWidth - side) / 2, (kHeight - side) / 2, side, side)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void tick()
    {
        m_Light = !m_Light;
        repaint(m_Square);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(m_Square, m_Light ? QColor(255, 255, 255) : QColor(255, 0, 0));
    }

private:
    QRect m_Square;
    bool m_Light = false;
};

// A timerfd on the wall clock, due at each whole second; -1 when there is none.
int secondTimer()
{
    const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const itimerspec due{{1, 0}, {now.tv_sec + 1, 0}};
    if (fd >= 0 && ::timerfd_settime(fd, TFD_TIMER_ABSTIME, &due, nullptr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int usage()
{
    std::fputs("usage: maruclock_floor_window [--label | --repaint PIXELS | --beep]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    const bool label = argc == 2 && std::strcmp(argv[1], "--label") == 0;
    const bool beep = argc == 2 && std::strcmp(argv[1], "--beep") == 0;
    int repaint = beep ? 2 : 0;
    if (argc == 3 && std::strcmp(argv[1], "--repaint") == 0) {
        repaint = std::atoi(argv[2]);
        if (repaint < 1 || repaint > kHeight)
            return usage();
    } else if (argc != 1 && !label && !beep) {
        return usage();
    }

    QApplication app(argc, argv);
    maruclock::CanberraSound bell;
    QTimer beeper;
    if (beep) {
        if (!bell.open()) {
            std::fputs("maruclock_floor_window: no sound server\n", stderr);
            return 1;
        }
        QObject::connect(&beeper, &QTimer::timeout, [&bell] {
            if (!bell.play())
                std::fputs("maruclock_floor_window: the sound server refused the bell\n", stderr);
        });
        beeper.start(kBeepIntervalMs);
    }
    if (repaint > 0) {
        const int fd = secondTimer();
        if (fd < 0) {
            std::perror("timerfd");
            return 1;
        }
        TickWindow window(repaint);
        window.resize(kWidth, kHeight);
        QSocketNotifier notifier(fd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &window, [&window, fd] {
            std::uint64_t expirations = 0;
            if (::read(fd, &expirations, sizeof expirations) == sizeof expirations)
                window.tick();
        });
        window.show();
        return QApplication::exec();
    }
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(kWidth, kHeight);
    if (label)
        (new QLabel(QStringLiteral("12"), &window))->move(kWidth / 2, kHeight / 2);
    window.show();
    return QApplication::exec();
}
