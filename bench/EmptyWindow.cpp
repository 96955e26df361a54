// The toolkit's floor: a Qt Widgets program that shows one empty window the size of
// the clock's and does nothing else. bench/idle-vs-xclock measures it beside the clock.
// With --tick it also runs an empty 100 ms timer, the clock's tick without the face:
// the floor that the tick alone sets.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The clock's default client area of 2775 x 2535 twips at 96 DPI, plus its border.
    window.resize(185 + 8, 169 + 8);
    window.show();
    QTimer tick;
    if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) {
        tick.setInterval(100);
        QObject::connect(&tick, &QTimer::timeout, &window, [] {});
        tick.start();
    }
    return QApplication::exec();
}
