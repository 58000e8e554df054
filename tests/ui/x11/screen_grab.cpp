// Saves the X screen as a PNG: screenshots of a test run on a virtual screen.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2 || app.primaryScreen() == nullptr) {
        return 2;
    }
    return app.primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
