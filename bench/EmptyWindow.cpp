// The toolkit's floor: a Qt Widgets program that shows one empty window the size of
// the clock's and does nothing else. bench/idle-vs-xclock measures it beside the clock.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The clock's default client area of 2775 x 2535 twips at 96 DPI, plus its border.
    window.resize(185 + 8, 169 + 8);
    window.show();
    return QApplication::exec();
}
