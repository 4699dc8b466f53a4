// The baseline of the start-up benchmark: a program that shows a bare main window of Pallisto's
// first size and waits.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(900, 640);
    window.show();
    return app.exec();
}
