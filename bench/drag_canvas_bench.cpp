// One frame of a drag on the drag-and-drop answer canvas, picture layout: a 4000 × 3000
// picture, 50 sources and 50 targets in a 1920 × 1080 canvas, a source lifted over a
// target. A frame must stay well under one refresh at 120 Hz (8 ms).
#include "app/dragdrop/drag_drop_exam_question.h"
#include "app/model/question.h"
#include "app/platform/memory_tuning.h"
#include "app/text/base64.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orvanta;

std::string pictureBase64(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(20, 60, 120));
    gradient.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return base64Encode(reinterpret_cast<const std::uint8_t*>(data.constData()),
                        static_cast<std::size_t>(data.size()));
}

Question dragQuestion() {
    Question q(QuestionType::DragDrop, "Label the diagram");
    q.imageData = pictureBase64(4000, 3000);
    // Sources on the left half, targets on the right half, 5 columns × 10 rows each.
    for (int i = 0; i < 50; ++i) {
        const int x = (i % 5) * 380;
        const int y = (i / 5) * 290;
        Json source = {{"label", "S" + std::to_string(i + 1)},
                       {"coords", Json::array({x + 20, y + 20, x + 340, y + 240})}};
        Json target = {{"label", "T" + std::to_string(i + 1)},
                       {"coords", Json::array({2000 + x + 20, y + 20, 2000 + x + 340, y + 240})}};
        q.sources.push_back(std::move(source));
        q.targets.push_back(std::move(target));
    }
    return q;
}

void send(QWidget& widget, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void BM_DragFrameOnPicture(benchmark::State& state) {
    const Theme theme(*qApp);
    const Question question = dragQuestion();
    DragDropExamQuestion canvas({theme, &question, {}, {}});
    canvas.resize(1920, 1080);
    canvas.show();
    QElapsedTimer waited;
    waited.start();
    while (!canvas.pictureLoaded() && waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!canvas.usesPictureLayout()) {
        state.SkipWithError("the picture did not load");
        return;
    }
    // Lift S1 and hold it over T1.
    const QPointF from = canvas.sourceRect("S1").center();
    const QPointF over = canvas.targetRect("T1").center();
    send(canvas, QEvent::MouseButtonPress, from);
    send(canvas, QEvent::MouseMove, from + QPointF(10, 10));
    send(canvas, QEvent::MouseMove, over);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&frame); // the picture is scaled to the canvas once, before the frames
    int step = 0;
    for (auto _ : state) {
        // The pointer moves a little each frame and stays over the target.
        send(canvas, QEvent::MouseMove, over + QPointF(step % 7, step % 5));
        ++step;
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (canvas.draggedLabel() != "S1") {
        state.SkipWithError("no drag was in progress");
    }
    send(canvas, QEvent::MouseButtonRelease, over);
}
BENCHMARK(BM_DragFrameOnPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "bench/qt_bench_main.h"
