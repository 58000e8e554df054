// Saves the X screen, or a part of it (x y width height after the file name), as a PNG:
// screenshots of a test run on a virtual screen.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2 || app.primaryScreen() == nullptr) {
        return 2;
    }
    int x = 0;
    int y = 0;
    int width = -1;
    int height = -1;
    if (argc >= 6) {
        x = QString::fromLocal8Bit(argv[2]).toInt();
        y = QString::fromLocal8Bit(argv[3]).toInt();
        width = QString::fromLocal8Bit(argv[4]).toInt();
        height = QString::fromLocal8Bit(argv[5]).toInt();
    }
    const QPixmap shot = app.primaryScreen()->grabWindow(0, x, y, width, height);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
